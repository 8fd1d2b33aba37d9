#include "command_line.h"

#include <charconv>
#include <string_view>

namespace norvane::ctl {

const char* const kUsage =
    "Usage: norvane-ctl [--simulate[=wired|receiver|both]] list|info\n"
    "       norvane-ctl sim plug|unplug wired|receiver\n"
    "       norvane-ctl sim light MODE [BRIGHTNESS [SPEED]]\n"
    "  list        the supported HID interfaces present: slot, kind, role, link, path\n"
    "  info        the keyboard's information block, settings block, key table and LED table\n"
    "  --simulate  use the simulated keyboard instead of the hardware; it is plugged in\n"
    "              by cable, through its receiver, or both (the default)\n"
    "  sim         plug or unplug the simulated cable or receiver of a program run with --simulate,\n"
    "              or set its keyboard's light mode code (0..255), brightness and speed (0..4,\n"
    "              by default 4 and 2) as the keyboard's own light keys do\n"
    "Set NORVANE_DEBUG=1 to see every command exchange on standard error.\n";

namespace {

// A decimal number 0..limit.
bool parseNumber(std::string_view text, int limit, int& value)
{
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < 0 || parsed > limit) return false;
    value = parsed;
    return true;
}

}  // namespace

bool parseCommandLine(int argc, const char* const* argv, ToolOptions& options, std::string& error)
{
    bool haveCommand = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            options.command = ToolCommand::Help;
            return true;
        }
        if (argument == "--simulate" || argument == "--simulate=both") {
            options.simulation = Simulation::Both;
        } else if (argument == "--simulate=wired") {
            options.simulation = Simulation::Wired;
        } else if (argument == "--simulate=receiver") {
            options.simulation = Simulation::Receiver;
        } else if (argument.starts_with("--simulate=")) {
            error = "unknown simulation \"" + std::string(argument.substr(11)) + "\" (wired, receiver or both)";
            return false;
        } else if (argument.starts_with("-")) {
            error = "unknown option " + std::string(argument);
            return false;
        } else if (haveCommand) {
            error = "one command at a time";
            return false;
        } else if (argument == "list" || argument == "info") {
            options.command = argument == "list" ? ToolCommand::List : ToolCommand::Info;
            haveCommand = true;
        } else if (argument == "sim" && i + 1 < argc && std::string_view(argv[i + 1]) == "light") {
            int* const values[] = {&options.lightMode, &options.brightness, &options.speed};
            constexpr int kLimits[] = {255, 4, 4};
            int next = i + 2;
            size_t given = 0;
            for (; given < 3 && next < argc && !std::string_view(argv[next]).starts_with("-"); ++given, ++next) {
                if (!parseNumber(argv[next], kLimits[given], *values[given])) break;
            }
            if (given == 0 || (next < argc && given < 3 && !std::string_view(argv[next]).starts_with("-"))) {
                error = "sim light needs a mode code (0..255), then optionally brightness and speed (0..4)";
                return false;
            }
            options.command = ToolCommand::SimulatedLightKeys;
            haveCommand = true;
            i = next - 1;
        } else if (argument == "sim") {
            const std::string_view action = i + 1 < argc ? argv[i + 1] : "";
            const std::string_view link = i + 2 < argc ? argv[i + 2] : "";
            if ((action != "plug" && action != "unplug") || (link != "wired" && link != "receiver")) {
                error = "sim needs plug or unplug, then wired or receiver";
                return false;
            }
            options.command = ToolCommand::SimulatedPlug;
            options.plug = action == "plug";
            options.receiver = link == "receiver";
            haveCommand = true;
            i += 2;
        } else {
            error = "unknown command \"" + std::string(argument) + "\" (list, info or sim)";
            return false;
        }
    }
    if (!haveCommand) {
        error = "no command given (list, info or sim)";
        return false;
    }
    return true;
}

}  // namespace norvane::ctl

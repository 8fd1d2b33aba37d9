/*
 * Turns the tool's arguments into a ToolOptions. parseCommandLine walks the words once and takes
 * --help, the --simulate spellings and exactly one command. It hands the words after "sim" to
 * parseSimulatedCommand, which moves the shared index past every word it uses. Numbers go through
 * parseNumber, which takes decimal or 0x-prefixed hexadecimal up to a limit for each field. Any
 * failure returns false with a one-line reason in error, and options may then be partly filled.
 */
#include "command_line.h"

#include <charconv>
#include <string_view>

namespace norvane::ctl {
namespace {

// A whole number up to limit, written in decimal or with 0x in hexadecimal.
bool parseNumber(std::string_view text, unsigned limit, unsigned& value)
{
    // from_chars takes no 0x prefix, so the prefix is stripped here and the base switched:
    // "0x0401" is parsed as 0401 in base 16, giving 1025, the same as "1025".
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The number must fill the whole text, so "3x" and a bare "0x" fail. The value is written
    // before the limit test, so value can hold an out-of-range number even when false comes back.
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value <= limit;
}

// The words after "sim"; i is left on the last word used.
bool parseSimulatedCommand(int argc, const char* const* argv, int& i, ToolOptions& options, std::string& error)
{
    // A missing action or operand reads as an empty word, which matches no branch or fails
    // parseNumber, so it ends in an error.
    const std::string_view action = i + 1 < argc ? argv[i + 1] : "";
    const std::string_view operand = i + 2 < argc ? argv[i + 2] : "";
    // i now sits on the operand. The one-operand actions return with it there, and the caller's
    // ++i steps past it.
    i += 2;
    if (action == "plug" || action == "unplug") {
        if (operand != "wired" && operand != "receiver") {
            error = "sim plug and unplug need wired or receiver";
            return false;
        }
        options.command = ToolCommand::SimulatedPlug;
        options.plug = action == "plug";
        options.receiver = operand == "receiver";
        return true;
    }
    if (action == "profile") {
        options.command = ToolCommand::SimulatedProfile;
        if (parseNumber(operand, 3, options.value)) return true;
        error = "sim profile needs an onboard profile 0 to 3";
        return false;
    }
    if (action == "event") {
        options.command = ToolCommand::SimulatedEvent;
        if (parseNumber(operand, 0xFFFF, options.value)) return true;
        error = "sim event needs a 16-bit event code such as 0x0401";
        return false;
    }
    if (action == "light") {
        // The mode code, then optionally brightness and speed; the words end at the next option.
        options.command = ToolCommand::SimulatedLightKeys;
        // The words fill lightMode, brightness and speed in turn, with limits 255, 4 and 4. A bad
        // word zeroes given, so the whole command fails. Fields left out keep what ToolOptions
        // already held.
        int* const values[] = {&options.lightMode, &options.brightness, &options.speed};
        constexpr unsigned kLimits[] = {255, 4, 4};
        size_t given = 0;
        for (int next = i; given < 3 && next < argc && !std::string_view(argv[next]).starts_with("-"); ++given, ++next) {
            unsigned parsed = 0;
            if (!parseNumber(argv[next], kLimits[given], parsed)) {
                given = 0;
                break;
            }
            *values[given] = static_cast<int>(parsed);
        }
        // A further plain word after the parsed ones means too many words or a bad one. For "sim
        // light 18 3 2 1", given is 3 and "1" remains, so the command is refused. A word starting
        // with "-" ends the list, so "sim light 5 --simulate" passes.
        const bool moreWords = i + static_cast<int>(given) < argc && !std::string_view(argv[i + given]).starts_with("-");
        if (given > 0 && !moreWords) {
            // For argv "ctl sim light 0x12 3", i is 3 on "0x12" and given is 2. i becomes 4, the
            // last word used, with lightMode 18 and brightness 3.
            i += static_cast<int>(given) - 1;
            return true;
        }
        error = "sim light needs a mode code (0..255), then optionally brightness and speed (0..4)";
        return false;
    }
    error = "sim needs plug, unplug, profile, event or light";
    return false;
}

}  // namespace

const char* const kUsage =
    "Usage: norvane-ctl [--simulate[=wired|receiver|both]] list|info\n"
    "       norvane-ctl sim plug|unplug wired|receiver\n"
    "       norvane-ctl sim profile 0..3 | sim event CODE\n"
    "       norvane-ctl sim light MODE [BRIGHTNESS [SPEED]]\n"
    "  list        the supported HID interfaces present: slot, kind, role, link, path\n"
    "  info        the keyboard's information block, settings block, key table and LED table\n"
    "  --simulate  use the simulated keyboard instead of the hardware; it is plugged in\n"
    "              by cable, through its receiver, or both (the default)\n"
    "  sim         plug or unplug the simulated cable or receiver of a program run with --simulate,\n"
    "              press its profile key, have it send an event report (CODE as 0x0401 or 1025),\n"
    "              or set its keyboard's light mode code (0..255), brightness and speed (0..4,\n"
    "              by default 4 and 2) as the keyboard's own light keys do\n"
    "Set NORVANE_DEBUG=1 to see every command exchange on standard error.\n";

bool parseCommandLine(int argc, const char* const* argv, ToolOptions& options, std::string& error)
{
    bool haveCommand = false;
    // Options and the command may come in any order. Words that a sim command uses are skipped
    // because parseSimulatedCommand advances i.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Help wins at once over anything later on the line, even an unknown word; only the words
        // before it have been checked.
        if (argument == "--help" || argument == "-h") {
            options.command = ToolCommand::Help;
            return true;
        }
        // Bare --simulate means both links. When --simulate appears more than once, the last one
        // counts.
        if (argument == "--simulate" || argument == "--simulate=both") {
            options.simulation = Simulation::Both;
        } else if (argument == "--simulate=wired") {
            options.simulation = Simulation::Wired;
        } else if (argument == "--simulate=receiver") {
            options.simulation = Simulation::Receiver;
        } else if (argument.starts_with("--simulate=")) {
            // 11 is the length of "--simulate=", so only the unknown value is quoted.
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
        } else if (argument == "sim") {
            if (!parseSimulatedCommand(argc, argv, i, options, error)) return false;
            haveCommand = true;
        } else {
            error = "unknown command \"" + std::string(argument) + "\" (list, info or sim)";
            return false;
        }
    }
    // Options alone, such as just --simulate, do not make a command line.
    if (!haveCommand) {
        error = "no command given (list, info or sim)";
        return false;
    }
    return true;
}

}  // namespace norvane::ctl

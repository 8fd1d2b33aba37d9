// norvane-ctl: the keyboard from the command line, on the hardware or on the simulated keyboard:
// its interfaces and tables, key functions, profiles, lighting and macros; and the plugs, profile
// key, light keys and event reports of the simulated keyboard of a program run with --simulate. While the
// program runs, the commands that use the keyboard or its files go through the program.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "device/linux/hidraw_backend.h"
#include "list_command.h"
#include "models/device_folders.h"
#include "models/keyboard_commands/command_line.h"
#include "models/keyboard_commands/command_runner.h"
#include "models/keyboard_commands/direct_keyboard_host.h"
#include "platform/stored_file_problems.h"
#include "program_route.h"
#include "simulated_plug_command.h"
#include "sim/simulated_keyboard.h"

namespace {

using namespace norvane;
using commands::CommandKind;
using commands::Simulation;

std::unique_ptr<HidBackend> makeBackend(Simulation simulation)
{
    if (simulation == Simulation::Off) return makeLinuxHidBackend();
    auto keyboard = std::make_unique<sim::SimulatedKeyboard>();
    if (simulation != Simulation::Receiver) keyboard->plug(sim::Link::Wired);
    if (simulation != Simulation::Wired) keyboard->plug(sim::Link::Receiver);
    return keyboard;
}

commands::CommandOutput run(commands::KeyboardCommand& command)
{
    commands::CommandOutput output;
    switch (command.kind) {
    case CommandKind::SimulatedPlug: ctl::runSimulatedPlug(command.plug, command.receiver, output); return output;
    case CommandKind::SimulatedProfile: ctl::runSimulatedProfileSwitch(command.value, output); return output;
    case CommandKind::SimulatedEvent: ctl::runSimulatedEvent(command.value, output); return output;
    case CommandKind::SimulatedLightKeys:
        ctl::runSimulatedLightKeys(command.value, command.lightBrightness, command.lightSpeed, output);
        return output;
    default: break;
    }
    if (command.kind != CommandKind::List && ctl::programRuns()) {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::current_path(error);
        if (!error) commands::makePathsAbsolute(command, folder.string());
        return ctl::runInProgram(command);
    }
    const std::unique_ptr<HidBackend> backend = makeBackend(command.simulation);
    if (command.kind == CommandKind::List) {
        ctl::runList(*backend, output);
        return output;
    }
    commands::DirectKeyboardHost host(*backend, DeviceFolders::fromEnvironment());
    output = commands::runKeyboardCommand(command, host);
    // The program tells of the user's files it cannot read in a notice; the tool in a warning.
    for (const StoredFileProblem& problem : takeStoredFileProblems()) {
        output.warn("cannot read " + problem.path + " (" + std::string(describeStoredFileFault(problem.fault)) +
                    "); it is left as it is");
    }
    return output;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    commands::KeyboardCommand command;
    std::string error;
    if (!commands::parseCommandLine(arguments, command, error)) {
        std::fprintf(stderr, "norvane-ctl: %s; see norvane-ctl --help\n", error.c_str());
        return commands::kExitUsage;
    }
    if (command.kind == CommandKind::Help) {
        std::fputs(commands::usageText(command.helpTopic).c_str(), stdout);
        return commands::kExitOk;
    }
    const commands::CommandOutput output = run(command);
    std::fwrite(output.out.data(), 1, output.out.size(), stdout);
    std::fflush(stdout);
    std::fwrite(output.err.data(), 1, output.err.size(), stderr);
    return output.status;
}

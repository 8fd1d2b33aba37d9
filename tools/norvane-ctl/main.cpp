// norvane-ctl: the keyboard's interfaces and tables from the command line, on the hardware or on
// the simulated keyboard; and the plugs, profile key, light keys and event reports of the simulated
// keyboard of a program run with --simulate.

#include <cstdio>
#include <memory>
#include <string>

#include "command_line.h"
#include "device/linux/hidraw_backend.h"
#include "info_command.h"
#include "list_command.h"
#include "simulated_plug_command.h"
#include "sim/simulated_keyboard.h"
#include "tool_messages.h"

namespace {

using namespace norvane;

std::unique_ptr<HidBackend> makeBackend(ctl::Simulation simulation)
{
    if (simulation == ctl::Simulation::Off) return makeLinuxHidBackend();
    auto keyboard = std::make_unique<sim::SimulatedKeyboard>();
    if (simulation != ctl::Simulation::Receiver) keyboard->plug(sim::Link::Wired);
    if (simulation != ctl::Simulation::Wired) keyboard->plug(sim::Link::Receiver);
    return keyboard;
}

}  // namespace

int main(int argc, char** argv)
{
    ctl::ToolOptions options;
    std::string error;
    if (!ctl::parseCommandLine(argc, argv, options, error)) {
        ctl::warn(error + "; see norvane-ctl --help");
        return ctl::kExitUsage;
    }
    if (options.command == ctl::ToolCommand::Help) {
        std::fputs(ctl::kUsage, stdout);
        return ctl::kExitOk;
    }
    if (options.command == ctl::ToolCommand::SimulatedPlug) return ctl::runSimulatedPlug(options.plug, options.receiver);
    if (options.command == ctl::ToolCommand::SimulatedProfile) return ctl::runSimulatedProfileSwitch(options.value);
    if (options.command == ctl::ToolCommand::SimulatedEvent) return ctl::runSimulatedEvent(options.value);
    if (options.command == ctl::ToolCommand::SimulatedLightKeys) {
        return ctl::runSimulatedLightKeys(options.lightMode, options.brightness, options.speed);
    }
    std::unique_ptr<HidBackend> backend = makeBackend(options.simulation);
    return options.command == ctl::ToolCommand::List ? ctl::runList(*backend) : ctl::runInfo(*backend);
}

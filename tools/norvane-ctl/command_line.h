#pragma once

#include <string>

namespace norvane::ctl {

enum class ToolCommand { List, Info, SimulatedPlug, SimulatedProfile, SimulatedEvent, SimulatedLightKeys, Help };

// Which links of the simulated keyboard are plugged in.
enum class Simulation { Off, Wired, Receiver, Both };

struct ToolOptions {
    ToolCommand command = ToolCommand::Help;
    Simulation simulation = Simulation::Off;
    // "sim plug|unplug wired|receiver": what to do to which link of the program's simulated keyboard.
    bool plug = false;
    bool receiver = false;
    // "sim profile N": the onboard profile the simulated keyboard's profile key switches to;
    // "sim event CODE": the event code it reports.
    unsigned value = 0;
    // "sim light MODE [BRIGHTNESS [SPEED]]": the light mode code, brightness and speed (0..4) the
    // simulated keyboard's light keys set.
    int lightMode = 0;
    int brightness = 4;
    int speed = 2;
};

// False with the reason in error when the arguments do not make a command line.
bool parseCommandLine(int argc, const char* const* argv, ToolOptions& options, std::string& error);

extern const char* const kUsage;

}  // namespace norvane::ctl

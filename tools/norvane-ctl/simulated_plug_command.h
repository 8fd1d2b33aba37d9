#pragma once

#include "models/keyboard_commands/command_output.h"

namespace norvane::ctl {

// Commands to the simulated keyboard of the program running with --simulate, through its main
// window's endpoint. Each fails when no such program runs.

// Plugs the cable (or the receiver) in or out.
void runSimulatedPlug(bool plug, bool receiver, commands::CommandOutput& output);
// Presses the keyboard's profile key: the onboard profile 0..3 becomes active.
void runSimulatedProfileSwitch(unsigned profile, commands::CommandOutput& output);
// Has the keyboard send an event report with this code.
void runSimulatedEvent(unsigned code, commands::CommandOutput& output);
// Presses the keyboard's light keys: its active onboard profile takes the light mode code,
// brightness and speed (0..4), and the program follows.
void runSimulatedLightKeys(unsigned modeCode, unsigned brightness, unsigned speed, commands::CommandOutput& output);

}  // namespace norvane::ctl

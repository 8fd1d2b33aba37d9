#pragma once

#include "models/keyboard_commands/command_output.h"

namespace norvane::ctl {

// Plugs the cable (or the receiver) of the simulated keyboard in or out of the program running
// with --simulate, through its main window's endpoint. Fails when no such program runs.
void runSimulatedPlug(bool plug, bool receiver, commands::CommandOutput& output);

}  // namespace norvane::ctl

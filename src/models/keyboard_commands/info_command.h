#pragma once

#include "models/keyboard_commands/command_output.h"

namespace norvane {

class CommandChannel;

namespace commands {

// Reads the keyboard's information block, the settings block of onboard profile 0, the key table
// and the LED table over the opened channel and shows them, as text or as JSON.
void runInfo(CommandChannel& channel, bool json, CommandOutput& output);

}  // namespace commands
}  // namespace norvane

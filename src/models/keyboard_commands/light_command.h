#pragma once

#include "models/keyboard_commands/command_line.h"
#include "models/keyboard_commands/keyboard_host.h"

namespace norvane::commands {

// light list and light MODE: the light modes of the lighting page, by the names the page shows
// (the language file's text of each mode's name in "DefaultData/default_light.json", or the name
// itself), and the choice of one with its brightness, speed, colour and direction, applied as the
// lighting page applies a change: stored in the selected profile and written to the keyboard.
void runLight(const KeyboardCommand& command, KeyboardHost& host, CommandOutput& output);

}  // namespace norvane::commands

#pragma once

#include "models/keyboard_commands/command_line.h"
#include "models/keyboard_commands/keyboard_host.h"

namespace norvane::commands {

// macros list, macros export NAME FILE and macros import FILE: the keyboard's macro list and its
// macro files, as the macro page lists, exports and imports them.
void runMacros(const KeyboardCommand& command, KeyboardHost& host, CommandOutput& output);

}  // namespace norvane::commands

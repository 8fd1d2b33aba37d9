#pragma once

#include "models/keyboard_commands/command_line.h"
#include "models/keyboard_commands/keyboard_host.h"

namespace norvane::commands {

// keys, keys set KEY FUNCTION and keys reset [KEY]: the functions of the keyboard's keys as its
// device object holds them (the selected profile's), shown by name or changed. A change is
// written as the window's "save to profile" writes it: the macros the keys use, then the key
// table; then the profile is saved and the window's key page shows it.
void runKeys(const KeyboardCommand& command, KeyboardHost& host, CommandOutput& output);

}  // namespace norvane::commands

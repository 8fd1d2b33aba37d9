#pragma once

#include "models/keyboard_commands/command_line.h"
#include "models/keyboard_commands/keyboard_host.h"

namespace norvane::commands {

// Runs a command on the keyboard and its files through the host: info, keys, profiles, apply,
// light and macros. With trace, the exchanges the command has with the keyboard ("命令" and
// "返回" lines, each with the two hex lines of its packet) lead its standard error. Help, list and sim
// belong to the tool and end with status 2 here.
CommandOutput runKeyboardCommand(const KeyboardCommand& command, KeyboardHost& host);

// Whether the command reaches the keyboard or its files, and so belongs to the running program
// while it runs.
bool usesKeyboard(const KeyboardCommand& command);

}  // namespace norvane::commands

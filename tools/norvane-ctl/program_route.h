#pragma once

#include "models/keyboard_commands/command_line.h"
#include "models/keyboard_commands/command_output.h"

namespace norvane::ctl {

// Whether the program runs: it holds its single-instance mutex, and the keyboard is its alone.
bool programRuns();

// Has the running program run the command on its keyboard and files, and gives back what it
// printed and its exit status (see ctl_request.h).
commands::CommandOutput runInProgram(const commands::KeyboardCommand& command);

}  // namespace norvane::ctl

#pragma once

#include "models/keyboard_commands/command_output.h"
#include "models/profile_write.h"

namespace norvane::commands {

// Shows what writing a profile's macros and keys to the keyboard came to, as the window's
// messages tell it: macros that do not fit with the number of events to remove (the keys were
// not written), a failed macro write (the keys were written all the same), a failed key table
// write. False, with status 1, when any part failed.
bool reportProfileWrite(const ProfileWriteOutcome& outcome, CommandOutput& output);

}  // namespace norvane::commands

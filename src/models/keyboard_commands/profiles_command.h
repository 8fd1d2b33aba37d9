#pragma once

#include "models/keyboard_commands/command_line.h"
#include "models/keyboard_commands/keyboard_host.h"

namespace norvane::commands {

// profiles, profiles select NAME and apply PROFILE.Json: the keyboard's stored profiles, listed,
// switched to as the window's profile list switches (the device loads the profile, takes its
// settings to the keyboard and writes its macros and keys), or added from a profile file and
// switched to.
void runProfiles(const KeyboardCommand& command, KeyboardHost& host, CommandOutput& output);

}  // namespace norvane::commands

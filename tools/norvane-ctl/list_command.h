#pragma once

#include "device/hid_backend.h"
#include "models/keyboard_commands/command_output.h"

namespace norvane::ctl {

// Prints the supported interfaces present, one line each: slot, kind, role, link and path.
void runList(HidBackend& backend, commands::CommandOutput& output);

}  // namespace norvane::ctl

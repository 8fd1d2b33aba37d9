#pragma once

#include "editors/hook_mode.h"
#include "ui/window.h"

namespace norvane {

// The mouse hook, standing in for the separate hook library the program was built around, with
// its two entry points. While installed for a window, every mouse button pressed or released
// anywhere on the desktop is reported to that window with the mouse message of the mode, sent
// synchronously; key capture (and any mode without a mouse message) reports nothing. The buttons
// keep working everywhere. The results mean nothing to the callers: 1 done, 0 nothing to do.

// Starts reporting to the window in this mode, replacing an earlier window and mode.
int InstallHook(ui::WindowId window, HookMode mode);
// Stops reporting to the window; nothing happens for a window it does not report to.
int UnInstallHook(ui::WindowId window);

}  // namespace norvane

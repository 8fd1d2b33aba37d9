#pragma once

#include <cstdint>

namespace norvane {

// What the input hooks are capturing for; it selects the message the hooks report with.
using HookMode = int32_t;

inline constexpr HookMode kHookModeKeyCapture = 1;      // the key editor's capture edit
inline constexpr HookMode kHookModeRecordAppend = 4;    // macro recording at the end of the macro
inline constexpr HookMode kHookModeRecordBefore = 8;    // recording before the selected event
inline constexpr HookMode kHookModeRecordAfter = 16;    // recording after the selected event
inline constexpr HookMode kHookModeRecordReplace = 32;  // replacing the selected event's key or button

// The main window's private message that switches key capture: wParam 1 installs the hooks in
// kHookModeKeyCapture for the main window, wParam 0 removes them.
inline constexpr int WM_KEY_CAPTURE_MSG = 0x0400 + 30;

}  // namespace norvane

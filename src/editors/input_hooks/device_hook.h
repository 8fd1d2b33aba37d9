#pragma once

#include "editors/hook_mode.h"
#include "editors/input_hooks/desktop_input.h"
#include "ui/window.h"

namespace norvane {

// The language key of the notice that capture sees only this program's windows.
inline constexpr const char* kFocusedWindowCaptureTextKey = "hook_focused_window_capture_text";

// The input hooks of the process: a keyboard hook that reports every key of the desktop to one
// window and keeps it from every program (the lock keys pass), and the mouse hook (InstallHook,
// UnInstallHook) that reports mouse buttons. The hook state is process-wide and touched only on
// the UI thread; a key or button is reported by a message sent synchronously to the window, the
// record behind its lParam valid during the call.
//
// The main window holds one CDeviceHook; it keeps no state of its own, and its end removes the
// hooks.
class CDeviceHook {
public:
    CDeviceHook() = default;
    ~CDeviceHook();
    CDeviceHook(const CDeviceHook&) = delete;
    CDeviceHook& operator=(const CDeviceHook&) = delete;

    // Removes a keyboard hook already installed; with `keyboard`, installs it anew (false when
    // that fails: the keyboard is held by another program, and mode and window stay as they
    // were); with `library`, starts the mouse hook for the window in this mode. Then the mode
    // and window become the hooks' own.
    bool installHooks(HookMode mode, ui::WindowId window, bool keyboard, bool library);
    // Removes the keyboard hook when one is installed, and stops the mouse hook for the window
    // in every case.
    void uninstallHooks();

    // How much the hooks see in this session. When it is only this program's windows, the window
    // says so once (kFocusedWindowCaptureTextKey).
    CaptureScope captureScope() const;
};

}  // namespace norvane

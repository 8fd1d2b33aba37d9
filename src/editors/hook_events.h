#pragma once

#include "editors/hook_records.h"

#include <cstdint>

namespace norvane {

// A key pressed or released, as a desktop input source sees it.
struct InputKeyEvent {
    uint16_t evdevCode = 0;
    bool pressed = false;
    uint32_t timeMs = 0;
};

enum class MouseButton { Left, Right, Middle, Back, Forward };

// A mouse button pressed or released, with the cursor in screen coordinates.
struct InputButtonEvent {
    MouseButton button = MouseButton::Left;
    bool pressed = false;
    int32_t x = 0;
    int32_t y = 0;
};

// What a hook reports: the keyboard or mouse message and the record behind its lParam.
struct KeyboardHookEvent {
    uint32_t message = 0;
    KeyboardHookRecord record;
};

struct MouseHookEvent {
    uint32_t message = 0;
    MouseHookRecord record;
};

// Turns key events into keyboard hook events. It follows which Alt and Ctrl keys are down: with
// an Alt key down and no Ctrl key, and for F10, keys arrive as system keys (WM_SYSKEYDOWN and
// WM_SYSKEYUP), as on the desktop the receivers were written for. Releasing the last Alt key is a
// plain WM_KEYUP there, and here.
class KeyboardHookTranslator {
public:
    KeyboardHookEvent translate(const InputKeyEvent& event);
    // Forgets the keys held, for a new capture that did not see them go down.
    void reset();

private:
    bool leftAltDown_ = false;
    bool rightAltDown_ = false;
    bool leftCtrlDown_ = false;
    bool rightCtrlDown_ = false;
};

MouseHookEvent translateButton(const InputButtonEvent& event);

// Caps Lock, Num Lock and Scroll Lock keep working while the keyboard is hooked; every other key
// is kept from the desktop.
bool isLockKey(uint32_t virtualKey);

}  // namespace norvane

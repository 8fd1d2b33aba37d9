/*
 * Converts raw key and mouse-button events into the records and message codes that a desktop
 * low-level hook would report. The keyboard translator remembers which Alt and Ctrl keys are down
 * from one call to the next, so it must see presses and releases in order. The mouse side keeps no
 * state.
 */
#include "editors/hook_events.h"

#include "editors/evdev_keys.h"

#include <linux/input-event-codes.h>

namespace norvane {
namespace {

constexpr uint32_t VK_F10 = 0x79;

}  // namespace

KeyboardHookEvent KeyboardHookTranslator::translate(const InputKeyEvent& event)
{
    // The modifier state is updated before the flags are built. Pressing Alt therefore already
    // reports LLKHF_ALTDOWN, and releasing the last Alt reports neither that flag nor a system
    // key.
    switch (event.evdevCode) {
    case KEY_LEFTALT: leftAltDown_ = event.pressed; break;
    case KEY_RIGHTALT: rightAltDown_ = event.pressed; break;
    case KEY_LEFTCTRL: leftCtrlDown_ = event.pressed; break;
    case KEY_RIGHTCTRL: rightCtrlDown_ = event.pressed; break;
    default: break;
    }
    const bool altDown = leftAltDown_ || rightAltDown_;
    const bool ctrlDown = leftCtrlDown_ || rightCtrlDown_;
    const DesktopKey key = desktopKeyFromEvdev(event.evdevCode);
    // Ctrl wins over Alt: with Ctrl and Alt both held, a key is a plain WM_KEYDOWN that still
    // carries LLKHF_ALTDOWN.
    const bool systemKey = !ctrlDown && (altDown || key.virtualKey == VK_F10);

    KeyboardHookEvent hooked;
    if (event.pressed) {
        hooked.message = systemKey ? WM_SYSKEYDOWN : WM_KEYDOWN;
    } else {
        hooked.message = systemKey ? WM_SYSKEYUP : WM_KEYUP;
    }
    hooked.record.vkCode = key.virtualKey;
    hooked.record.scanCode = key.scanCode;
    hooked.record.flags = (key.extended ? LLKHF_EXTENDED : 0u) | (altDown ? LLKHF_ALTDOWN : 0u) | (event.pressed ? 0u : LLKHF_UP);
    hooked.record.time = event.timeMs;
    return hooked;
}

void KeyboardHookTranslator::reset()
{
    *this = KeyboardHookTranslator{};
}

MouseHookEvent translateButton(const InputButtonEvent& event)
{
    MouseHookEvent hooked;
    switch (event.button) {
    case MouseButton::Left: hooked.message = event.pressed ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case MouseButton::Right: hooked.message = event.pressed ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case MouseButton::Middle: hooked.message = event.pressed ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    case MouseButton::Back:
    case MouseButton::Forward:
        hooked.message = event.pressed ? WM_XBUTTONDOWN : WM_XBUTTONUP;
        // Back puts XBUTTON1 in the high word, so mouseData becomes 0x00010000; Forward gives
        // 0x00020000.
        hooked.record.mouseData = uint32_t{event.button == MouseButton::Back ? XBUTTON1 : XBUTTON2} << 16;
        break;
    }
    hooked.record.x = event.x;
    hooked.record.y = event.y;
    return hooked;
}

bool isLockKey(uint32_t virtualKey)
{
    return virtualKey == VK_CAPITAL || virtualKey == VK_NUMLOCK || virtualKey == VK_SCROLL;
}

}  // namespace norvane

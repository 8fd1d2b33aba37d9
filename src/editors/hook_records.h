#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// The keyboard message a hooked key arrives as (wParam of the keyboard hook messages).
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;

// The mouse message a hooked button arrives as (wParam of the mouse hook messages).
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_XBUTTONDOWN = 0x020B;
inline constexpr uint32_t WM_XBUTTONUP = 0x020C;

// The extra buttons, in the high 16 bits of MouseHookRecord::mouseData.
inline constexpr uint16_t XBUTTON1 = 1;  // back
inline constexpr uint16_t XBUTTON2 = 2;  // forward

// Bits of KeyboardHookRecord::flags.
inline constexpr uint32_t LLKHF_EXTENDED = 0x01;  // the key sends the E0 prefix
inline constexpr uint32_t LLKHF_ALTDOWN = 0x20;   // an Alt key is down
inline constexpr uint32_t LLKHF_UP = 0x80;        // the key is being released

// Virtual keys that the keyboard hook lets through to the desktop.
inline constexpr uint32_t VK_CAPITAL = 0x14;
inline constexpr uint32_t VK_NUMLOCK = 0x90;
inline constexpr uint32_t VK_SCROLL = 0x91;

// The key record behind lParam of a keyboard hook message, laid out as the desktop's low-level
// keyboard record so that the receivers read the same fields at the same places. Valid only while
// the message is being handled.
struct KeyboardHookRecord {
    uint32_t vkCode = 0;
    uint32_t scanCode = 0;  // PC set 1, without the E0 prefix (that is LLKHF_EXTENDED)
    uint32_t flags = 0;
    uint32_t time = 0;  // milliseconds, as the desktop stamped the event
    uint32_t extraInfo = 0;
};
static_assert(sizeof(KeyboardHookRecord) == 20);

// The button record behind lParam of a mouse hook message, laid out as the desktop's mouse hook
// record: the cursor in screen coordinates at bytes 0 and 4, the mouse data word at byte 20.
// Valid only while the message is being handled.
struct MouseHookRecord {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t window = 0;
    uint32_t hitTestCode = 0;
    uint32_t extraInfo = 0;
    uint32_t mouseData = 0;  // high 16 bits: XBUTTON1 or XBUTTON2 for an extra button
};
static_assert(offsetof(MouseHookRecord, x) == 0 && offsetof(MouseHookRecord, y) == 4);
static_assert(offsetof(MouseHookRecord, mouseData) == 20);

}  // namespace norvane

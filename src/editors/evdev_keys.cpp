#include "editors/evdev_keys.h"

#include "editors/key_function_catalogue.h"

#include <linux/input-event-codes.h>

#include <array>

namespace norvane {
namespace {

// One key: its evdev code, its virtual key and its HID keyboard usage (modifiers 0xE0..0xE7).
// The scan code comes from the key function catalogue through the usage, so that a key is
// named by the same scan code here and in every lookup of the catalogue.
//
// Virtual keys are those of the US layout, the left and right modifiers apart as the low-level
// hook reports them, and the keypad keys as with Num Lock on; the Japanese and Korean keys get
// those of their own layouts. Receivers identify a key by its scan code; of the virtual keys
// only the three lock keys matter.
struct EvdevKey {
    uint16_t evdevCode;
    uint8_t virtualKey;
    uint8_t usage;
};

constexpr std::array<EvdevKey, 113> kEvdevKeys{{
    {KEY_LEFTCTRL, 0xA2, 0xE0},   {KEY_LEFTSHIFT, 0xA0, 0xE1},  {KEY_LEFTALT, 0xA4, 0xE2},
    {KEY_LEFTMETA, 0x5B, 0xE3},   {KEY_RIGHTCTRL, 0xA3, 0xE4},  {KEY_RIGHTSHIFT, 0xA1, 0xE5},
    {KEY_RIGHTALT, 0xA5, 0xE6},   {KEY_RIGHTMETA, 0x5C, 0xE7},

    {KEY_A, 'A', 0x04}, {KEY_B, 'B', 0x05}, {KEY_C, 'C', 0x06}, {KEY_D, 'D', 0x07}, {KEY_E, 'E', 0x08},
    {KEY_F, 'F', 0x09}, {KEY_G, 'G', 0x0A}, {KEY_H, 'H', 0x0B}, {KEY_I, 'I', 0x0C}, {KEY_J, 'J', 0x0D},
    {KEY_K, 'K', 0x0E}, {KEY_L, 'L', 0x0F}, {KEY_M, 'M', 0x10}, {KEY_N, 'N', 0x11}, {KEY_O, 'O', 0x12},
    {KEY_P, 'P', 0x13}, {KEY_Q, 'Q', 0x14}, {KEY_R, 'R', 0x15}, {KEY_S, 'S', 0x16}, {KEY_T, 'T', 0x17},
    {KEY_U, 'U', 0x18}, {KEY_V, 'V', 0x19}, {KEY_W, 'W', 0x1A}, {KEY_X, 'X', 0x1B}, {KEY_Y, 'Y', 0x1C},
    {KEY_Z, 'Z', 0x1D},
    {KEY_1, '1', 0x1E}, {KEY_2, '2', 0x1F}, {KEY_3, '3', 0x20}, {KEY_4, '4', 0x21}, {KEY_5, '5', 0x22},
    {KEY_6, '6', 0x23}, {KEY_7, '7', 0x24}, {KEY_8, '8', 0x25}, {KEY_9, '9', 0x26}, {KEY_0, '0', 0x27},

    {KEY_ENTER, 0x0D, 0x28},      {KEY_ESC, 0x1B, 0x29},        {KEY_BACKSPACE, 0x08, 0x2A},
    {KEY_TAB, 0x09, 0x2B},        {KEY_SPACE, 0x20, 0x2C},      {KEY_MINUS, 0xBD, 0x2D},
    {KEY_EQUAL, 0xBB, 0x2E},      {KEY_LEFTBRACE, 0xDB, 0x2F},  {KEY_RIGHTBRACE, 0xDD, 0x30},
    {KEY_BACKSLASH, 0xDC, 0x31},  {KEY_SEMICOLON, 0xBA, 0x33},  {KEY_APOSTROPHE, 0xDE, 0x34},
    {KEY_GRAVE, 0xC0, 0x35},      {KEY_COMMA, 0xBC, 0x36},      {KEY_DOT, 0xBE, 0x37},
    {KEY_SLASH, 0xBF, 0x38},      {KEY_CAPSLOCK, 0x14, 0x39},

    {KEY_F1, 0x70, 0x3A}, {KEY_F2, 0x71, 0x3B}, {KEY_F3, 0x72, 0x3C}, {KEY_F4, 0x73, 0x3D},
    {KEY_F5, 0x74, 0x3E}, {KEY_F6, 0x75, 0x3F}, {KEY_F7, 0x76, 0x40}, {KEY_F8, 0x77, 0x41},
    {KEY_F9, 0x78, 0x42}, {KEY_F10, 0x79, 0x43}, {KEY_F11, 0x7A, 0x44}, {KEY_F12, 0x7B, 0x45},

    {KEY_SYSRQ, 0x2C, 0x46},      {KEY_SCROLLLOCK, 0x91, 0x47}, {KEY_PAUSE, 0x13, 0x48},
    {KEY_INSERT, 0x2D, 0x49},     {KEY_HOME, 0x24, 0x4A},       {KEY_PAGEUP, 0x21, 0x4B},
    {KEY_DELETE, 0x2E, 0x4C},     {KEY_END, 0x23, 0x4D},        {KEY_PAGEDOWN, 0x22, 0x4E},
    {KEY_RIGHT, 0x27, 0x4F},      {KEY_LEFT, 0x25, 0x50},       {KEY_DOWN, 0x28, 0x51},
    {KEY_UP, 0x26, 0x52},

    {KEY_NUMLOCK, 0x90, 0x53},    {KEY_KPSLASH, 0x6F, 0x54},    {KEY_KPASTERISK, 0x6A, 0x55},
    {KEY_KPMINUS, 0x6D, 0x56},    {KEY_KPPLUS, 0x6B, 0x57},     {KEY_KPENTER, 0x0D, 0x58},
    {KEY_KP1, 0x61, 0x59}, {KEY_KP2, 0x62, 0x5A}, {KEY_KP3, 0x63, 0x5B}, {KEY_KP4, 0x64, 0x5C},
    {KEY_KP5, 0x65, 0x5D}, {KEY_KP6, 0x66, 0x5E}, {KEY_KP7, 0x67, 0x5F}, {KEY_KP8, 0x68, 0x60},
    {KEY_KP9, 0x69, 0x61}, {KEY_KP0, 0x60, 0x62}, {KEY_KPDOT, 0x6E, 0x63},

    {KEY_COMPOSE, 0x5D, 0x65},    {KEY_102ND, 0xE2, 0x64},      {KEY_RO, 0xC1, 0x87},
    {KEY_YEN, 0xDC, 0x89},        {KEY_KPCOMMA, 0xC2, 0x85},    {KEY_MUHENKAN, 0x1D, 0x8B},
    {KEY_HENKAN, 0x1C, 0x8A},     {KEY_KATAKANAHIRAGANA, 0xF2, 0x88},
    {KEY_HANJA, 0x19, 0x91},      {KEY_HANGEUL, 0x15, 0x90},
}};

}  // namespace

DesktopKey desktopKeyFromEvdev(uint16_t evdevCode)
{
    for (const EvdevKey& key : kEvdevKeys) {
        if (key.evdevCode != evdevCode) continue;
        const KeyScanCode scanCode = scanCodeOfKeyboardUsage(key.usage).value_or(KeyScanCode{});
        return {key.virtualKey, scanCode.code, scanCode.extended};
    }
    return {};
}

}  // namespace norvane

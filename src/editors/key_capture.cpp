#include "editors/key_capture.h"

#include <array>

namespace norvane {
namespace {

// X11 numbers the keys of an evdev keyboard with the Linux input key code + 8.
constexpr uint32_t kX11KeycodeOffset = 8;

// Linux numbered its key codes 1..88 after the set-1 scan codes of the PC keyboard: there a key
// code is the key's scan code, except for Num Lock, which keystroke messages mark as extended to
// tell it from Pause (both send 0x45). Code 84 is unused and 85 (Zenkaku/Hankaku) has no key of
// its own here.
constexpr uint32_t kLastScanCodeNumbered = 88;
constexpr uint32_t kNumLock = 69;
constexpr uint32_t kUnusedCode = 84;
constexpr uint32_t kZenkakuHankaku = 85;

struct EvdevScanCode {
    uint32_t evdevCode;
    uint8_t scanCode;
    bool extended;
};

// The keys beyond 88 that the keyboard table knows, with the scan codes of the PC keyboard (the
// E0-prefixed keys of the 101-key layout and the international keys of the usual USB-to-PS/2
// translation). Pause sends E1 1D 45; keystroke messages report it as a plain 0x45.
constexpr std::array<EvdevScanCode, 27> kKeysBeyondScanCodeRange{{
    {89, 0x73, false},   // Ro
    {92, 0x79, false},   // Henkan
    {93, 0x70, false},   // Katakana/Hiragana
    {94, 0x7B, false},   // Muhenkan
    {96, 0x1C, true},    // keypad Enter
    {97, 0x1D, true},    // right Ctrl
    {98, 0x35, true},    // keypad /
    {99, 0x37, true},    // Print Screen (SysRq)
    {100, 0x38, true},   // right Alt
    {102, 0x47, true},   // Home
    {103, 0x48, true},   // Up
    {104, 0x49, true},   // Page Up
    {105, 0x4B, true},   // Left
    {106, 0x4D, true},   // Right
    {107, 0x4F, true},   // End
    {108, 0x50, true},   // Down
    {109, 0x51, true},   // Page Down
    {110, 0x52, true},   // Insert
    {111, 0x53, true},   // Delete
    {119, 0x45, false},  // Pause
    {121, 0x7E, false},  // keypad comma
    {122, 0xF2, false},  // Hangul
    {123, 0xF1, false},  // Hanja
    {124, 0x7D, false},  // Yen
    {125, 0x5B, true},   // left Win
    {126, 0x5C, true},   // right Win
    {127, 0x5D, true},   // Application (Menu)
}};

std::optional<CapturedKey> capturedKeyOfEvdevCode(uint32_t code)
{
    if (code == 0) return std::nullopt;
    if (code <= kLastScanCodeNumbered) {
        if (code == kUnusedCode || code == kZenkakuHankaku) return std::nullopt;
        return CapturedKey{static_cast<uint8_t>(code), code == kNumLock};
    }
    for (const EvdevScanCode& key : kKeysBeyondScanCodeRange) {
        if (key.evdevCode == code) return CapturedKey{key.scanCode, key.extended};
    }
    return std::nullopt;
}

}  // namespace

std::optional<CapturedKey> capturedKeyOfRecord(uint32_t keyboardMessage, uint32_t scanCode, uint32_t flags)
{
    if (keyboardMessage != kKeyDownMessage && keyboardMessage != kSystemKeyDownMessage) return std::nullopt;
    if (scanCode > 0xFF) return std::nullopt;
    return CapturedKey{static_cast<uint8_t>(scanCode), (flags & kExtendedKeyFlag) != 0};
}

std::optional<CapturedKey> capturedKeyOfX11Keycode(uint32_t keycode)
{
    if (keycode <= kX11KeycodeOffset) return std::nullopt;
    return capturedKeyOfEvdevCode(keycode - kX11KeycodeOffset);
}

}  // namespace norvane

#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace norvane {

// One key pressed while a key is being captured: its PC set-1 scan code and whether it came with
// the extended (E0) prefix, the two values by which the key function catalogue knows a key.
struct CapturedKey {
    uint8_t scanCode = 0;
    bool extended = false;

    friend bool operator==(const CapturedKey&, const CapturedKey&) = default;
};

// What reports the keys pressed while the key editor's capture field has the focus. The main
// window starts it when the field gains the focus and stops it when the field loses it; in
// between every key press goes to the handler given at the start (key-down only, on the
// user-interface thread) and reaches no other control or program.
class KeyCaptureSource {
public:
    using KeyHandler = std::function<void(const CapturedKey& key)>;

    virtual ~KeyCaptureSource() = default;
    // Replaces a capture already running; false when the capture could not be started.
    virtual bool startKeyCapture(KeyHandler handler) = 0;
    // Stopping a capture that does not run does nothing.
    virtual void stopKeyCapture() = 0;
};

// The keyboard messages of a low-level keyboard event record.
inline constexpr uint32_t kKeyDownMessage = 0x0100;
inline constexpr uint32_t kSystemKeyDownMessage = 0x0104;
inline constexpr uint32_t kExtendedKeyFlag = 0x01;

// The captured key of a low-level keyboard event record (the keyboard message, the record's scan
// code and flags): key-down messages only; a key release is no key to capture.
std::optional<CapturedKey> capturedKeyOfRecord(uint32_t keyboardMessage, uint32_t scanCode, uint32_t flags);

// The captured key of a key event of the desktop, whose key code is an X11 key code on an evdev
// keyboard (the Linux input key code + 8); none for keys that have no set-1 scan code here.
std::optional<CapturedKey> capturedKeyOfX11Keycode(uint32_t keycode);

}  // namespace norvane

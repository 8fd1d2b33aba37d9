#pragma once

#include <cstdint>

namespace norvane {

// How the desktop of the original program names a key: virtual key, PC set-1 scan code and
// whether the scan code carries the E0 prefix.
struct DesktopKey {
    uint32_t virtualKey = 0;
    uint8_t scanCode = 0;
    bool extended = false;

    bool operator==(const DesktopKey&) const = default;
};

// The key with this Linux input (evdev) key code. The keys of the key function catalogue get its
// scan codes; any other key gets virtual key 0 and scan code 0, which no receiver knows.
DesktopKey desktopKeyFromEvdev(uint16_t evdevCode);

}  // namespace norvane

#pragma once

#include "profiles/key_code.h"

#include <array>
#include <cstddef>

namespace norvane {

// Key numbers of the keyboard page ("key_n" buttons, n below 170).
inline constexpr std::size_t keyNumberCount = 170;
// Key numbers 0..125 carry an assignment in a keyboard profile's "KeyList".
inline constexpr std::size_t profileKeyCount = 126;

// The factory code of every key number. Type 0x20 is an ordinary key (byte 1 a modifier mask,
// byte 2 a HID keyboard usage); the device's key table holds these codes in its own position
// order, which is how key numbers are matched to device positions.
extern const std::array<KeyCode, keyNumberCount> DefaultKeyCodeTable;

}  // namespace norvane

#pragma once

#include "editors/light_colour_rules.h"

#include <cstddef>
#include <vector>

namespace norvane {

class CMovantisKeyboardDevice;

// The keyboard's custom-colour operation: gives the keys (by key number) a colour in the custom
// group its light settings select. The group's table is read from the keyboard first, so that the
// other keys keep the colours the keyboard has (the profile's colours stand in when it does not
// answer); the changed table goes back to the keyboard, and the group, with its index, into the
// profile, which is saved. Keys without an LED only change in the profile. The write's result;
// 0 (nothing done) while the keyboard is not connected.
int setCustomKeyColours(CMovantisKeyboardDevice& keyboard, const std::vector<size_t>& keyNumbers, const RgbColour& colour);

}  // namespace norvane

#pragma once

#include <cstdint>

#include "profiles/key_code.h"

namespace norvane {

// Function types of a KeyCode (code0).
inline constexpr uint8_t kMouseButtonFunction = 0x10;
inline constexpr uint8_t kMouseMoveBurstFunction = 0x11;
inline constexpr uint8_t kWheelBurstFunction = 0x12;
inline constexpr uint8_t kDpiStepFunction = 0x13;
inline constexpr uint8_t kRepeatedClickFunction = 0x14;
inline constexpr uint8_t kKeyboardKeyFunction = 0x20;
inline constexpr uint8_t kConsumerFunction = 0x30;
inline constexpr uint8_t kSystemControlFunction = 0x40;
inline constexpr uint8_t kMacroFunction = 0x70;
inline constexpr uint8_t kMacroRunsFunction = 0x71;
inline constexpr uint8_t kGunKeyFunction = 0x72;
inline constexpr uint8_t kSpecialKeyFunction = 0xA0;
inline constexpr uint8_t kCombinationPageFunction = 0xB0;
inline constexpr uint8_t kOnboardMacroFunction = 0xD0;

// Modifier bits of code1 for a keyboard key, as in the modifier byte of a HID keyboard report.
inline constexpr uint8_t kRightCtrlModifier = 0x10;

}  // namespace norvane

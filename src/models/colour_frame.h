#pragma once

#include "models/device_page.h"

#include <cstdint>

namespace norvane {

// One entry of a device's colour frame: red, green, blue and alpha bytes in that order, as one
// 32-bit value (red in the low byte).
constexpr uint32_t packFrameColour(const LightControlColour& colour)
{
    return uint32_t{colour.red} | uint32_t{colour.green} << 8 | uint32_t{colour.blue} << 16 |
           uint32_t{colour.alpha} << 24;
}

constexpr LightControlColour unpackFrameColour(uint32_t entry)
{
    return LightControlColour{static_cast<uint8_t>(entry), static_cast<uint8_t>(entry >> 8),
                              static_cast<uint8_t>(entry >> 16), static_cast<uint8_t>(entry >> 24)};
}

}  // namespace norvane

#pragma once

#include "profiles/profile_records.h"

#include <cstdint>
#include <string_view>

namespace norvane {

// Red, green and blue of one colour.
struct RgbColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend bool operator==(const RgbColour&, const RgbColour&) = default;
};

// The colour as the palettes and colour buttons take it: alpha 255, then red, green, blue.
constexpr uint32_t argbOf(const RgbColour& colour)
{
    return 0xFF000000u | uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue;
}
constexpr RgbColour rgbOf(uint32_t argb)
{
    return RgbColour{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)};
}

// A colour component typed into an edit, read as a decimal number: above 255 it is 255, and empty
// or non-numeric text (spaces around the digits aside) counts as 0.
uint8_t colourComponentOfText(std::string_view text);

// Which of the three colour edits a component belongs to.
enum class ColourComponent { Red, Green, Blue };
RgbColour withComponent(RgbColour colour, ColourComponent component, uint8_t value);

// The single colour of the light settings, and the settings with a colour chosen by the user:
// a chosen colour always ends the multicolour choice.
constexpr RgbColour lightColourOf(const LightInfo& light)
{
    return RgbColour{light.red, light.green, light.blue};
}
LightInfo withChosenColour(LightInfo light, const RgbColour& colour);

}  // namespace norvane

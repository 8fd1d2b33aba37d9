/*
 * Reads typed colour text into a component byte and returns colours and light settings as modified
 * copies of their arguments.
 */
#include "editors/light_colour_rules.h"

#include <algorithm>
#include <cctype>

namespace norvane {

uint8_t colourComponentOfText(std::string_view text)
{
    constexpr unsigned kMaximum = 255;
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    unsigned value = 0;
    for (char digit : text) {
        // A sign, decimal point or space between digits also gives 0, e.g. "12a" or "1 2".
        if (digit < '0' || digit > '9') return 0;
        // Stops growing past the maximum, so any number of digits stays in range.
        value = std::min(value * 10 + static_cast<unsigned>(digit - '0'), kMaximum + 1);
    }
    // " 300 " trims to "300", grows to 3, 30, then 300 capped at 256, and returns 255.
    return static_cast<uint8_t>(std::min(value, kMaximum));
}

RgbColour withComponent(RgbColour colour, ColourComponent component, uint8_t value)
{
    switch (component) {
    case ColourComponent::Red:
        colour.red = value;
        break;
    case ColourComponent::Green:
        colour.green = value;
        break;
    case ColourComponent::Blue:
        colour.blue = value;
        break;
    }
    return colour;
}

LightInfo withChosenColour(LightInfo light, const RgbColour& colour)
{
    light.red = colour.red;
    light.green = colour.green;
    light.blue = colour.blue;
    // Clearing multiColor here is what ends a multicolour choice when a colour is picked.
    light.multiColor = 0;
    return light;
}

}  // namespace norvane

/*
 * Stores LED colours as packed red, green and blue triples, with each access checked against the
 * image size set at construction.
 */
#include "device/led_colour_image.h"

namespace norvane {

void LedColourImage::setColour(uint8_t led, uint8_t red, uint8_t green, uint8_t blue)
{
    // In a 10-key image, LED 9 has offset 27, the last triple that fits in size_ 30; LED 10 is
    // ignored.
    const size_t offset = led * 3u;
    if (offset + 3 > size_) return;
    bytes_[offset] = red;
    bytes_[offset + 1] = green;
    bytes_[offset + 2] = blue;
}

void LedColourImage::setScaledColour(uint8_t led, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    setColour(led, scaleByAlpha(red, alpha), scaleByAlpha(green, alpha), scaleByAlpha(blue, alpha));
}

std::array<uint8_t, 3> LedColourImage::colourAt(uint8_t led) const
{
    const size_t offset = led * 3u;
    if (offset + 3 > size_) return {};
    return {bytes_[offset], bytes_[offset + 1], bytes_[offset + 2]};
}

}  // namespace norvane

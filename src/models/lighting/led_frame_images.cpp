/*
 * Converts data held per key number into LED-ordered images, and reads the keyboard's LED-ordered
 * colour table back into key order. Each key finds its LED through maps.ledIndex, and keys mapped
 * to kNoKeyPosition are skipped. Each loop stops at the shortest of its spans and the map, so
 * entries past that point are left untouched.
 */
#include "models/lighting/led_frame_images.h"

#include "models/colour_frame.h"

namespace norvane::lighting {

LedColourImage streamImageOf(std::span<const uint32_t> frame, const KeyIndexMaps& maps, uint8_t keyCount)
{
    LedColourImage image(keyCount);
    for (size_t key = 0; key < frame.size() && key < maps.ledIndex.size(); ++key) {
        const uint8_t led = maps.ledIndex[key];
        if (led == kNoKeyPosition) continue;
        const LightControlColour colour = unpackFrameColour(frame[key]);
        // Alpha scales the colour here; the custom table below sets colours unscaled.
        image.setScaledColour(led, colour.red, colour.green, colour.blue, colour.alpha);
    }
    return image;
}

void takeCustomColours(std::span<const uint8_t> table, const KeyIndexMaps& maps, std::span<Rgb> colours,
                       std::span<bool> taken)
{
    for (size_t key = 0; key < colours.size() && key < maps.ledIndex.size() && key < taken.size(); ++key) {
        // The offset is computed in size_t. LED 40 reads bytes 120 to 122, and is taken only when
        // the table holds at least 123 bytes.
        const size_t offset = size_t{maps.ledIndex[key]} * 3;
        taken[key] = maps.ledIndex[key] != kNoKeyPosition && offset + 3 <= table.size();
        if (taken[key]) colours[key] = {table[offset], table[offset + 1], table[offset + 2]};
    }
}

LedColourImage customColourImageOf(std::span<const Rgb> colours, const KeyIndexMaps& maps, uint8_t keyCount)
{
    LedColourImage image(keyCount);
    for (size_t key = 0; key < colours.size() && key < maps.ledIndex.size(); ++key) {
        const uint8_t led = maps.ledIndex[key];
        if (led != kNoKeyPosition) image.setColour(led, colours[key].red, colours[key].green, colours[key].blue);
    }
    return image;
}

}  // namespace norvane::lighting

/*
 * Gives chosen keys of the keyboard a colour in its current custom light group, keeping the
 * keyboard's LED table and the profile's per-key colours in step. The group's LED table is read
 * from the keyboard and merged with the profile's colours. The chosen keys are then overwritten in
 * both, the table is written back, and the profile group is stored and saved.
 */
#include "models/custom_key_colours.h"

#include "device/command_builders.h"
#include "device/command_results.h"
#include "device/led_colour_image.h"
#include "models/movantis_keyboard_device.h"

namespace norvane {
namespace {

// Colours taken from the keyboard or set here are stored fully opaque.
constexpr uint8_t kOpaque = 255;

// The LED of a key number, when the colour table of keyCount keys has its place.
std::optional<size_t> ledOf(const KeyIndexMaps& maps, size_t keyNumber, size_t tableSize)
{
    if (keyNumber >= maps.ledIndex.size()) return std::nullopt;
    const size_t led = maps.ledIndex[keyNumber];
    // The table holds three bytes per LED, so an LED whose blue byte would fall outside it has no
    // place.
    if (led == kNoKeyPosition || 3 * led + 2 >= tableSize) return std::nullopt;
    return led;
}

}  // namespace

int setCustomKeyColours(CMovantisKeyboardDevice& keyboard, const std::vector<size_t>& keyNumbers, const RgbColour& colour)
{
    CommandChannel& channel = keyboard.commandChannel();
    const size_t tableSize = size_t{keyboard.DeviceInfo().keyCount()} * 3;
    // The call stops here, touching neither keyboard nor profile.
    if (!channel.opened() || tableSize == 0) return kCommandNoReply;

    const uint8_t group = keyboard.LightSettings().customGroup;
    const KeyIndexMaps& maps = keyboard.KeyMaps();
    CKeyboardProfiledata& document = keyboard.Document();
    std::vector<LightColor> colours = document.customLightMode(group, keyNumberCount);
    std::vector<uint8_t> table(tableSize);
    // Whether the read succeeded decides the direction of the merge below. On success the profile
    // takes the keyboard's bytes; otherwise the table is filled from the profile's colours scaled
    // by their alpha.
    const bool read = ReadCustomColours(channel, table, group) == kCommandOk;
    for (size_t key = 0; key < colours.size(); ++key) {
        const std::optional<size_t> led = ledOf(maps, key, tableSize);
        if (!led) continue;
        uint8_t* entry = table.data() + 3 * *led;
        if (read) {
            colours[key] = LightColor{entry[0], entry[1], entry[2], kOpaque};
        } else {
            const LightColor& stored = colours[key];
            entry[0] = scaleByAlpha(stored.red, stored.alpha);
            entry[1] = scaleByAlpha(stored.green, stored.alpha);
            entry[2] = scaleByAlpha(stored.blue, stored.alpha);
        }
    }
    for (size_t key : keyNumbers) {
        // Key numbers beyond the profile's colour list are ignored. A key without an LED still
        // changes in the profile.
        if (key >= colours.size()) continue;
        colours[key] = LightColor{colour.red, colour.green, colour.blue, kOpaque};
        if (const std::optional<size_t> led = ledOf(maps, key, tableSize)) {
            table[3 * *led] = colour.red;
            table[3 * *led + 1] = colour.green;
            table[3 * *led + 2] = colour.blue;
        }
    }
    // The table is written even when the read failed. The profile is stored and saved whatever the
    // write returns.
    const int result = WriteCustomColours(channel, table, group);
    document.setCustomLightMode(colours, group);
    document.setCustomLightModeGroupIndex(group);
    keyboard.SaveProfile();
    return result;
}

}  // namespace norvane

#pragma once

#include "profiles/key_code.h"

#include <array>
#include <cstdint>

namespace norvane {

// The in-memory forms of the profile sections, as the profile document's getters return them.
// Every byte field is the low byte of its stored number; flags are 0 or 1.

// One key of "KeyList": its position is the array index.
struct KeyEntry {
    std::uint16_t position = 0;
    KeyCode assignment;
    KeyCode defaultAssignment;

    friend bool operator==(const KeyEntry&, const KeyEntry&) = default;
};

// "LightInfo": 14 bytes in the device's order; the reserved bytes are never stored.
struct LightInfo {
    std::uint8_t selectItem = 0;
    std::uint8_t light = 0;
    std::uint8_t speed = 0;
    std::uint8_t fx = 0;
    std::uint8_t multiColor = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::array<std::uint8_t, 3> reserved{};
    std::uint8_t zzccLedMode = 0;
    std::uint8_t customGroup = 0;
    std::uint8_t oldLedMode = 0;

    friend bool operator==(const LightInfo&, const LightInfo&) = default;
};
static_assert(sizeof(LightInfo) == 14);

// "AudioLightInfo": background and foreground colour of the music-reactive light.
struct AudioLightInfo {
    std::uint8_t audioMode = 0;
    std::uint8_t bkColorR = 0;
    std::uint8_t bkColorG = 0;
    std::uint8_t bkColorB = 0;
    std::uint8_t fgColorR = 0;
    std::uint8_t fgColorG = 0;
    std::uint8_t fgColorB = 0;
    std::uint8_t sevenColorFlags = 0;
    std::uint8_t colorTypeFlags = 0;

    friend bool operator==(const AudioLightInfo&, const AudioLightInfo&) = default;
};
static_assert(sizeof(AudioLightInfo) == 9);

// One element of the read-only "LightList".
struct LightListEntry {
    std::uint8_t ledRegMode = 0;
    std::uint8_t ledBrightness = 0;
    std::uint8_t ledSpeed = 0;
    std::uint8_t ledDirection = 0;
    std::uint8_t ledMultiColor = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    // 1 when the element existed in the file, 0 for a zero-filled entry.
    std::uint8_t present = 0;

    friend bool operator==(const LightListEntry&, const LightListEntry&) = default;
};

// The keyboard's "SystemStages"; meanings and ranges belong to the keyboard settings page.
struct SystemStages {
    std::uint16_t repeat = 0;
    std::uint16_t repeatDelay = 0;
    std::uint16_t key6Flag = 0;
    std::uint16_t pollingRate = 0;
    std::uint16_t wFlag = 0;
    std::uint16_t winFlag = 0;

    friend bool operator==(const SystemStages&, const SystemStages&) = default;
};

// The colour of one key in a custom lighting group.
struct LightColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    friend bool operator==(const LightColor&, const LightColor&) = default;
};

// One step of a user lighting effect file ("LEDEffectList").
struct LightEffectStep {
    std::uint8_t ledRegMode = 0;
    std::uint8_t ledDirection = 0;
    std::uint8_t ledBrightness = 0;
    std::uint8_t ledSpeed = 0;
    std::uint8_t ledMultiColor = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::int32_t time = 0;
    std::int32_t cycle = 0;

    friend bool operator==(const LightEffectStep&, const LightEffectStep&) = default;
};

}  // namespace norvane

#pragma once

#include "device/device_tables.h"
#include "models/default_key_code_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace norvane {

inline constexpr uint8_t kNoKeyPosition = 255;

// Key number → device key position, and key number → LED index; kNoKeyPosition (255) for none.
struct KeyIndexMaps {
    std::array<uint8_t, keyNumberCount> keyIndex;
    std::array<uint8_t, keyNumberCount> ledIndex;

    KeyIndexMaps() { clear(); }
    void clear()
    {
        keyIndex.fill(kNoKeyPosition);
        ledIndex.fill(kNoKeyPosition);
    }
    // The key number whose position this is, if any.
    std::optional<size_t> keyNumberAt(size_t position) const;
};

// Key number j sits at the first of the keyCount device positions whose three key table bytes
// hold DefaultKeyCodeTable[j]; its LED is the LED table byte of that position.
KeyIndexMaps buildKeyIndexMaps(const KeyTable& keys, const LedTable& leds, size_t keyCount);

}  // namespace norvane

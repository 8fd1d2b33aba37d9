/*
 * Maps each key number to the device position and LED that hold its factory code, and back from a
 * position to its key number.
 */
#include "models/key_index_maps.h"

namespace norvane {

std::optional<size_t> KeyIndexMaps::keyNumberAt(size_t position) const
{
    // A position of 255 or more is refused first, because 255 is the "no position" mark and would
    // otherwise match every key number that has no position.
    if (position >= kNoKeyPosition) return std::nullopt;
    // When two key numbers share a position, the scan returns the smaller key number.
    for (size_t keyNumber = 0; keyNumber < keyIndex.size(); ++keyNumber) {
        if (keyIndex[keyNumber] == position) return keyNumber;
    }
    return std::nullopt;
}

KeyIndexMaps buildKeyIndexMaps(const KeyTable& keys, const LedTable& leds, size_t keyCount)
{
    KeyIndexMaps maps;
    for (size_t keyNumber = 0; keyNumber < keyNumberCount; ++keyNumber) {
        const KeyCode& factory = DefaultKeyCodeTable[keyNumber];
        // Positions stop below 255 as well as below keyCount, because a position must fit in a
        // byte and 255 is reserved for "none".
        for (size_t position = 0; position < keyCount && position < kNoKeyPosition; ++position) {
            const auto code = keys.codeAt(position);
            if (code[0] == factory.code0 && code[1] == factory.code1 && code[2] == factory.code2) {
                maps.keyIndex[keyNumber] = static_cast<uint8_t>(position);
                maps.ledIndex[keyNumber] = leds.ledAt(position);
                // The break keeps the first matching position. A key number whose factory code
                // appears nowhere keeps 255 in both maps.
                break;
            }
        }
    }
    return maps;
}

}  // namespace norvane

/*
 * Builds the key table images that are written to the keyboard from a profile's key lists. The key
 * index maps turn each key number into a device position.
 */
#include "models/key_table_image.h"

#include "models/default_key_code_table.h"

#include <algorithm>

namespace norvane {
namespace {

std::array<uint8_t, KeyTable::kBytesPerKey> bytesOf(const KeyCode& code)
{
    // These are the three code bytes of an assignment, in the order setCode writes them at a
    // position.
    return {code.code0, code.code1, code.code2};
}

// The first-layer keys that reach the device: numbers below profileKeyCount with a position.
template <typename Visit>
void forEachPlacedKey(const std::vector<KeyEntry>& keys, const KeyIndexMaps& maps, size_t limit, Visit visit)
{
    // The count is capped by the list's length, so a short key list visits fewer key numbers and
    // leaves the later positions as the start table had them.
    const size_t count = std::min({keys.size(), limit, keyNumberCount});
    for (size_t keyNumber = 0; keyNumber < count; ++keyNumber) {
        const uint8_t position = maps.keyIndex[keyNumber];
        // Key numbers marked 255 have no device position, so they are skipped.
        if (position != kNoKeyPosition) visit(keys[keyNumber], position);
    }
}

// The macro's index in the list, appended when new.
uint8_t imageIndexOf(std::vector<uint8_t>& macros, uint8_t macro)
{
    // This is a linear search. For example, with the list {7, 3}, macro 3 gives 1, and macro 9 is
    // appended and gives 2.
    auto found = std::find(macros.begin(), macros.end(), macro);
    if (found != macros.end()) return static_cast<uint8_t>(found - macros.begin());
    macros.push_back(macro);
    return static_cast<uint8_t>(macros.size() - 1);
}

}  // namespace

std::vector<uint8_t> collectMacroList(const std::vector<KeyEntry>& keys, const KeyIndexMaps& maps, size_t macroCount)
{
    std::vector<uint8_t> macros;
    // The same keys in the same order and under the same filter as firstLayerKeyTable, so the two
    // build identical lists. For example, if key 4 uses macro 5, key 10 uses macro 2 and key 20
    // uses macro 5 again, the list is {5, 2}.
    forEachPlacedKey(keys, maps, profileKeyCount, [&](const KeyEntry& key, uint8_t) {
        if (isMacroAssignment(key.assignment) && key.assignment.code1 < macroCount) {
            imageIndexOf(macros, key.assignment.code1);
        }
    });
    return macros;
}

KeyTable firstLayerKeyTable(const KeyTable& start, const std::vector<KeyEntry>& keys, const KeyIndexMaps& maps,
                            size_t macroCount)
{
    KeyTable table = start;
    // A private list built in the same order as collectMacroList's, so each index written here
    // equals the macro's position in that list. In the example above, macro 5 is written as 0 and
    // macro 2 as 1.
    std::vector<uint8_t> macros;
    forEachPlacedKey(keys, maps, profileKeyCount, [&](const KeyEntry& key, uint8_t position) {
        KeyCode code = key.assignment;
        if (isMacroAssignment(code)) {
            if (code.code1 < macroCount) {
                code.code1 = imageIndexOf(macros, code.code1);
            } else {
                // A macro index at or beyond macroCount names no macro, so the key's whole default
                // assignment is written in its place.
                code = key.defaultAssignment;
            }
        }
        table.setCode(position, bytesOf(code));
    });
    return table;
}

KeyTable secondLayerKeyTable(const KeyTable& start, const std::vector<KeyEntry>& keys, const KeyIndexMaps& maps)
{
    KeyTable table = start;
    // The second layer covers every key number, not just 0..125, and writes assignments without
    // translating macro indexes.
    forEachPlacedKey(keys, maps, keyNumberCount,
                     [&](const KeyEntry& key, uint8_t position) { table.setCode(position, bytesOf(key.assignment)); });
    return table;
}

}  // namespace norvane

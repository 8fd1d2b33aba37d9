#pragma once

#include "device/device_tables.h"
#include "editors/macro_assignments.h"
#include "models/key_index_maps.h"
#include "profiles/profile_records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace norvane {

// The key tables sent to the keyboard, built from a profile's key lists. Key numbers without a
// device position are never written: their positions keep the starting table's bytes.

// The macros the first-layer keys 0..125 use, by their index in the macro list, in the order the
// keys first use them; the position in this list is the macro's index in the keyboard's macro
// image. Indexes at or beyond macroCount name no macro and are left out.
std::vector<uint8_t> collectMacroList(const std::vector<KeyEntry>& keys, const KeyIndexMaps& maps,
                                      size_t macroCount);

// The first layer: the start table with the assignment of every key 0..125 that has a position.
// A macro assignment carries the macro's index in collectMacroList's order; one that names no
// macro falls back to the key's default assignment.
KeyTable firstLayerKeyTable(const KeyTable& start, const std::vector<KeyEntry>& keys, const KeyIndexMaps& maps,
                            size_t macroCount);

// The second layer: the start table with the assignment of every listed key that has a position.
KeyTable secondLayerKeyTable(const KeyTable& start, const std::vector<KeyEntry>& keys, const KeyIndexMaps& maps);

}  // namespace norvane

#pragma once

#include "device/led_colour_image.h"
#include "models/key_index_maps.h"
#include "models/lighting/colour_tables.h"

#include <array>
#include <cstdint>
#include <span>

namespace norvane::lighting {

// The light frame streamed to the keyboard: every key number with an LED gives its frame colour,
// scaled by its alpha, to the image at its LED. Keys without an LED are shown on the page only.
LedColourImage streamImageOf(std::span<const uint32_t> frame, const KeyIndexMaps& maps, uint8_t keyCount);

// The custom colours of a group as the keyboard's table holds them (red, green, blue at 3 × LED),
// by key number: each key with an LED inside the table takes the colour there; the others keep
// the colour given in `colours`. True for the keys that took one.
void takeCustomColours(std::span<const uint8_t> table, const KeyIndexMaps& maps, std::span<Rgb> colours,
                       std::span<bool> taken);

// The custom colour table of a group: every key number with an LED puts its colour at its LED.
LedColourImage customColourImageOf(std::span<const Rgb> colours, const KeyIndexMaps& maps, uint8_t keyCount);

}  // namespace norvane::lighting

#pragma once

#include "models/default_key_code_table.h"
#include "models/device_page.h"
#include "models/key_index_maps.h"
#include "models/keyboard_commands/language_texts.h"
#include "models/openrgb/controller_description.h"
#include "profiles/profile_records.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace norvane::openrgb {

// What the keyboard's controller is described from, gathered where the keyboard lives.
struct KeyboardFacts {
    // Where the keyboard is connected (its interface path).
    std::string location;
    LightModeList modes;
    LightInfo light;
    KeyIndexMaps maps;
};

// The keyboard as one controller of type keyboard, and the key number of each of its LEDs.
struct KeyboardController {
    ControllerDescription description;
    std::vector<uint8_t> ledKeyNumbers;
};

// "Direct" first (the client's colours, streamed as the outside colour mode), then every light
// mode the lighting editor lists, with speed, brightness, direction and colour as the editor
// offers them for the mode and the current light settings' values; one matrix zone on the
// keyboard's key grid, with one LED per key that has one, row by row, named "Key: " and the key's
// name from the key catalogue in English.
KeyboardController describeKeyboard(const KeyboardFacts& facts, const commands::LanguageTexts& english);

// The light settings a client's mode choice (a mode of describeKeyboard's, with the client's
// settings) makes of the current ones.
LightInfo lightSettingsForMode(const LightInfo& current, const ModeDescription& mode);

// Colours by key number from colours by LED; keys without an LED stay black.
std::array<Rgb, keyNumberCount> keyColoursOf(std::span<const Rgb> ledColours, std::span<const uint8_t> ledKeyNumbers);

}  // namespace norvane::openrgb

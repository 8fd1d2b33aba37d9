/*
 * Helpers shared by the protocol tests. hex and text build byte sequences and concat joins them.
 * demoKeyboard gives the two-LED controller that the expected bytes describe, and RecordedEvents
 * keeps the session's callbacks in call order.
 */
#pragma once

#include "models/openrgb/controller_description.h"
#include "models/openrgb/sdk_session.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace norvane::openrgb::test {

// Bytes written as in the protocol's tables: two hexadecimal digits each, spaces and bars ignored.
inline std::vector<uint8_t> hex(std::string_view text)
{
    // high holds a pending first digit, or -1 when none is pending.
    std::vector<uint8_t> bytes;
    int high = -1;
    for (const char c : text) {
        int value;
        if (c >= '0' && c <= '9') {
            value = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            value = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            value = c - 'A' + 10;
        } else {
            // Any character that is not a hex digit is skipped without ending a pair. So "a 5"
            // gives 0xA5, and a last unpaired digit is dropped.
            continue;
        }
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<uint8_t>(high << 4 | value));
            high = -1;
        }
    }
    return bytes;
}

inline std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline std::vector<uint8_t> text(std::string_view characters)
{
    // Only the characters, with no terminating zero; callers append it with hex("00").
    return {characters.begin(), characters.end()};
}

// The protocol document's two-key demo keyboard: one Direct mode, one matrix zone of 2 LEDs.
inline ControllerDescription demoKeyboard()
{
    ControllerDescription demo;
    demo.name = "Demo KB";
    demo.vendor = "Norvane";
    demo.description = "Demo";
    demo.version = "1.0";
    demo.location = "USB";
    ModeDescription direct;
    direct.name = "Direct";
    direct.flags = kModeHasPerLedColour;
    direct.colourMode = kColourModePerLed;
    demo.modes = {direct};
    ZoneDescription zone;
    zone.name = "Keyboard";
    zone.ledCount = 2;
    zone.matrixHeight = 1;
    zone.matrixWidth = 2;
    // The one row's two cells hold LED indices 0 and 1.
    zone.matrix = {0, 1};
    demo.zones = {zone};
    // Each LED is a name paired with a value.
    demo.leds = {{"Key: Escape", 0}, {"Key: F1", 1}};
    demo.colours = {Rgb{}, Rgb{}};
    return demo;
}

// What a session reported, in order.
struct RecordedEvents final : SessionEvents {
    struct Mode {
        size_t controller;
        size_t modeIndex;
        ModeDescription settings;
    };
    void coloursChanged(size_t controller) override { colourChanges.push_back(controller); }
    void modeChosen(size_t controller, size_t modeIndex, const ModeDescription& settings) override
    {
        modes.push_back({controller, modeIndex, settings});
    }
    std::vector<size_t> colourChanges;
    std::vector<Mode> modes;
};

}  // namespace norvane::openrgb::test

#pragma once

#include "models/openrgb/sdk_wire.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvane::openrgb {

// One mode of a controller as the protocol describes it. The brightness fields travel from
// version 3 on.
struct ModeDescription {
    std::string name;
    int32_t value = 0;
    uint32_t flags = 0;
    uint32_t speedMin = 0;
    uint32_t speedMax = 0;
    uint32_t brightnessMin = 0;
    uint32_t brightnessMax = 0;
    uint32_t coloursMin = 0;
    uint32_t coloursMax = 0;
    uint32_t speed = 0;
    uint32_t brightness = 0;
    uint32_t direction = 0;
    uint32_t colourMode = 0;
    std::vector<Rgb> colours;

    friend bool operator==(const ModeDescription&, const ModeDescription&) = default;
};

// A zone with a matrix map of height × width cells, each the zone's LED index or kNoLedCell;
// an empty map is sent as none.
struct ZoneDescription {
    std::string name;
    int32_t type = kZoneTypeMatrix;
    uint32_t ledCount = 0;
    uint32_t matrixHeight = 0;
    uint32_t matrixWidth = 0;
    std::vector<uint32_t> matrix;
};

struct LedDescription {
    std::string name;
    uint32_t value = 0;
};

// Everything a client learns of one controller. The LEDs are listed zone by zone; colours holds
// one entry per LED.
struct ControllerDescription {
    int32_t type = kDeviceTypeKeyboard;
    std::string name;
    std::string vendor;
    std::string description;
    std::string version;
    std::string serial;
    std::string location;
    std::vector<ModeDescription> modes;
    int32_t activeMode = 0;
    std::vector<ZoneDescription> zones;
    std::vector<LedDescription> leds;
    std::vector<Rgb> colours;
};

// The controller data block at a protocol version (versions past the server's count as its own),
// its leading data_size included.
std::vector<uint8_t> serializeController(const ControllerDescription& controller, uint32_t version);

// A mode block at a protocol version, and its reading (the reader fails when the bytes run out).
void writeMode(PayloadWriter& writer, const ModeDescription& mode, uint32_t version);
ModeDescription readMode(PayloadReader& reader, uint32_t version);

}  // namespace norvane::openrgb

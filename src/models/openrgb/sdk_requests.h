#pragma once

#include "models/openrgb/controller_description.h"
#include "models/openrgb/sdk_wire.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace norvane::openrgb {

// Readers of the payloads clients send. Each takes the payload exactly as the header sized it
// and yields none for a payload that breaks its layout; a leading data_size must equal the
// payload size or, as older clients send it, the payload size less its own 4 bytes.

// REQUEST_PROTOCOL_VERSION and REQUEST_CONTROLLER_DATA: the version the client names; 0 without
// a 4-byte payload.
uint32_t requestedVersion(std::span<const uint8_t> payload);

// UPDATELEDS: the colours of the first LEDs of the controller.
std::optional<std::vector<Rgb>> readLedColours(std::span<const uint8_t> payload);

struct ZoneColours {
    uint32_t zone = 0;
    std::vector<Rgb> colours;
};
// UPDATEZONELEDS.
std::optional<ZoneColours> readZoneColours(std::span<const uint8_t> payload);

struct SingleLedColour {
    int32_t led = 0;
    Rgb colour;
};
// UPDATESINGLELED: exactly 8 bytes, the LED index counted over the whole controller.
std::optional<SingleLedColour> readSingleLedColour(std::span<const uint8_t> payload);

struct ModeChange {
    int32_t modeIndex = 0;
    ModeDescription mode;
};
// UPDATEMODE and SAVEMODE: the mode block at the negotiated version; when the block does not
// fill the payload at that version, the layout of the other side of version 3 is tried, for a
// client that gave up waiting for the version reply.
std::optional<ModeChange> readModeChange(std::span<const uint8_t> payload, uint32_t version);

}  // namespace norvane::openrgb

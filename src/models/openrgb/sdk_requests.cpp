/*
 * Parses the payloads of client requests with a PayloadReader. Each reader first checks the
 * payload's total size or its leading data_size, and returns none when the reader fails or the
 * layout does not fit. Mode changes are parsed at the negotiated version and, when that fails,
 * once more at a second version.
 */
#include "models/openrgb/sdk_requests.h"

namespace norvane::openrgb {
namespace {

constexpr size_t kColourBytes = 4;

// Reads the leading data_size and checks it against the payload's size.
bool readDataSize(PayloadReader& reader, size_t payloadSize)
{
    const uint32_t dataSize = reader.u32();
    // Example: a 20-byte payload may declare 20 or 16.
    return !reader.failed() && (dataSize == payloadSize || size_t{dataSize} + 4 == payloadSize);
}

// A 16-bit count of colours and the colours; none when the payload holds fewer.
std::optional<std::vector<Rgb>> readColours(PayloadReader& reader)
{
    const uint16_t count = reader.u16();
    // The count is checked before reserving, so a forged count cannot reserve more than the
    // payload holds; a count of 3 needs 12 bytes left.
    if (reader.failed() || size_t{count} * kColourBytes > reader.remaining()) return std::nullopt;
    std::vector<Rgb> colours;
    colours.reserve(count);
    for (uint16_t index = 0; index < count; ++index) colours.push_back(reader.colour());
    return colours;
}

std::optional<ModeChange> readModeChangeAt(std::span<const uint8_t> payload, uint32_t version)
{
    PayloadReader reader(payload);
    if (!readDataSize(reader, payload.size())) return std::nullopt;
    ModeChange change;
    change.modeIndex = reader.i32();
    change.mode = readMode(reader, version);
    // Leftover bytes mean the block was read at the wrong version, so this attempt fails and
    // readModeChange can try the other layout.
    if (reader.failed() || reader.remaining() != 0) return std::nullopt;
    return change;
}

}  // namespace

uint32_t requestedVersion(std::span<const uint8_t> payload)
{
    // Any other size gives 0 rather than an error, so the caller always gets a version.
    if (payload.size() != 4) return 0;
    PayloadReader reader(payload);
    return reader.u32();
}

std::optional<std::vector<Rgb>> readLedColours(std::span<const uint8_t> payload)
{
    PayloadReader reader(payload);
    if (!readDataSize(reader, payload.size())) return std::nullopt;
    return readColours(reader);
}

std::optional<ZoneColours> readZoneColours(std::span<const uint8_t> payload)
{
    PayloadReader reader(payload);
    if (!readDataSize(reader, payload.size())) return std::nullopt;
    ZoneColours zone;
    zone.zone = reader.u32();
    std::optional<std::vector<Rgb>> colours = readColours(reader);
    if (!colours) return std::nullopt;
    zone.colours = std::move(*colours);
    return zone;
}

std::optional<SingleLedColour> readSingleLedColour(std::span<const uint8_t> payload)
{
    if (payload.size() != 8) return std::nullopt;
    PayloadReader reader(payload);
    SingleLedColour single;
    single.led = reader.i32();
    single.colour = reader.colour();
    return single;
}

std::optional<ModeChange> readModeChange(std::span<const uint8_t> payload, uint32_t version)
{
    if (std::optional<ModeChange> change = readModeChangeAt(payload, version)) return change;
    constexpr uint32_t kBrightnessVersion = 3;
    // Example: a failure at negotiated version 5 is retried at 0, and a failure at version 0 or 2
    // is retried at 3.
    return readModeChangeAt(payload, version >= kBrightnessVersion ? 0 : kBrightnessVersion);
}

}  // namespace norvane::openrgb

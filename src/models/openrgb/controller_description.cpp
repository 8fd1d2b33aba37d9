/*
 * Turns a controller description into the protocol's binary controller block and reads mode blocks
 * back, with each optional field written only from the protocol version that carries it.
 * serializeController drives the order: a data size placeholder, the identity strings, the modes
 * through writeMode, the zones through writeZone, the LEDs and one colour per LED. Every list goes
 * out capped by sendable, so its count always fits the count field. readMode reads a mode block in
 * exactly the order writeMode writes it, so the two must change together.
 */
#include "models/openrgb/controller_description.h"

#include <algorithm>

namespace norvane::openrgb {
namespace {

// Protocol versions from which the vendor string, the mode brightness fields, the zone segment
// count and the flag fields are sent. An older client gets the block without them.
constexpr uint32_t kVendorSince = 1;
constexpr uint32_t kBrightnessSince = 3;
constexpr uint32_t kSegmentsSince = 4;
constexpr uint32_t kFlagsSince = 5;
// The matrix length field counts height, width and the cells in 16 bits.
constexpr size_t kMaxMatrixCells = (kMaxListEntries - 8) / 4;

// Caps a list at kMaxListEntries entries, and the caller writes the count of the capped span.
// Entries past the cap are left out without notice.
template <typename Entry>
std::span<const Entry> sendable(const std::vector<Entry>& list)
{
    return std::span(list).first(std::min(list.size(), kMaxListEntries));
}

// The minimum, maximum and current LED counts all go out as the same value.
void writeZone(PayloadWriter& writer, const ZoneDescription& zone, uint32_t version)
{
    writer.string(zone.name);
    writer.i32(zone.type);
    // A keyboard's zones are fixed: minimum and maximum are the count.
    writer.u32(zone.ledCount);
    writer.u32(zone.ledCount);
    writer.u32(zone.ledCount);
    // Multiplied in size_t, so two large 32-bit sizes cannot wrap to a small product that would
    // pass the checks below.
    const size_t cells = size_t{zone.matrixHeight} * zone.matrixWidth;
    // A map that is empty, does not match height × width, or is too long for the 16-bit length
    // goes out as length 0, which means no map.
    if (cells == 0 || cells != zone.matrix.size() || cells > kMaxMatrixCells) {
        writer.u16(0);
    } else {
        // Height, width and 4 bytes per cell. A 6 × 21 map has 126 cells, so its length is 8 + 504
        // = 512.
        writer.u16(static_cast<uint16_t>(8 + 4 * cells));
        writer.u32(zone.matrixHeight);
        writer.u32(zone.matrixWidth);
        for (const uint32_t cell : zone.matrix) writer.u32(cell);
    }
    if (version >= kSegmentsSince) writer.u16(0);
    if (version >= kFlagsSince) writer.u32(0);
}

}  // namespace

// Brightness fields appear in two places, after the speed range and after the speed, and only from
// version 3.
void writeMode(PayloadWriter& writer, const ModeDescription& mode, uint32_t version)
{
    writer.string(mode.name);
    writer.i32(mode.value);
    writer.u32(mode.flags);
    writer.u32(mode.speedMin);
    writer.u32(mode.speedMax);
    if (version >= kBrightnessSince) {
        writer.u32(mode.brightnessMin);
        writer.u32(mode.brightnessMax);
    }
    writer.u32(mode.coloursMin);
    writer.u32(mode.coloursMax);
    writer.u32(mode.speed);
    if (version >= kBrightnessSince) writer.u32(mode.brightness);
    writer.u32(mode.direction);
    writer.u32(mode.colourMode);
    const auto colours = sendable(mode.colours);
    writer.count(colours.size());
    for (const Rgb& colour : colours) writer.colour(colour);
}

ModeDescription readMode(PayloadReader& reader, uint32_t version)
{
    ModeDescription mode;
    mode.name = reader.string();
    mode.value = reader.i32();
    mode.flags = reader.u32();
    mode.speedMin = reader.u32();
    mode.speedMax = reader.u32();
    if (version >= kBrightnessSince) {
        mode.brightnessMin = reader.u32();
        mode.brightnessMax = reader.u32();
    }
    mode.coloursMin = reader.u32();
    mode.coloursMax = reader.u32();
    mode.speed = reader.u32();
    if (version >= kBrightnessSince) mode.brightness = reader.u32();
    mode.direction = reader.u32();
    mode.colourMode = reader.u32();
    // The colour count is 16 bits, so a malformed count can claim at most 65535 colours.
    const uint16_t count = reader.u16();
    // Each colour takes 4 bytes: a count the rest cannot hold fails without reserving for it.
    if (size_t{count} * 4 > reader.remaining()) {
        reader.skip(size_t{count} * 4);
        return mode;
    }
    mode.colours.reserve(count);
    for (uint16_t index = 0; index < count; ++index) mode.colours.push_back(reader.colour());
    return mode;
}

std::vector<uint8_t> serializeController(const ControllerDescription& controller, uint32_t version)
{
    // A client asking for a newer version than the server's gets the server's layout.
    version = std::min(version, kServerProtocolVersion);
    PayloadWriter writer;
    // Placeholder for data_size, which patchU32 fills once the block's length is known.
    writer.u32(0);
    writer.i32(controller.type);
    writer.string(controller.name);
    if (version >= kVendorSince) writer.string(controller.vendor);
    writer.string(controller.description);
    writer.string(controller.version);
    writer.string(controller.serial);
    writer.string(controller.location);

    const auto modes = sendable(controller.modes);
    writer.count(modes.size());
    // The active mode index follows the mode count and comes before the mode blocks.
    writer.i32(controller.activeMode);
    for (const ModeDescription& mode : modes) writeMode(writer, mode, version);

    const auto zones = sendable(controller.zones);
    writer.count(zones.size());
    for (const ZoneDescription& zone : zones) writeZone(writer, zone, version);

    const auto leds = sendable(controller.leds);
    writer.count(leds.size());
    for (const LedDescription& led : leds) {
        writer.string(led.name);
        writer.u32(led.value);
    }
    // One colour per LED, whatever the colour list holds.
    writer.count(leds.size());
    for (size_t index = 0; index < leds.size(); ++index) {
        writer.colour(index < controller.colours.size() ? controller.colours[index] : Rgb{});
    }

    if (version >= kFlagsSince) {
        writer.u16(0);  // no alternative LED names
        writer.u32(0);  // controller flags
    }
    // The size counts the whole block, including these 4 bytes themselves.
    writer.patchU32(0, static_cast<uint32_t>(writer.size()));
    return std::move(writer.bytes());
}

}  // namespace norvane::openrgb

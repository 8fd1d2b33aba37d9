#pragma once

#include "models/lighting/colour_tables.h"
#include "models/openrgb/sdk_protocol.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::openrgb {

using lighting::Rgb;

// The 16-byte header in front of every packet: "ORGB", device index, packet type, payload size.
struct PacketHeader {
    uint32_t device = 0;
    uint32_t id = 0;
    uint32_t size = 0;

    friend bool operator==(const PacketHeader&, const PacketHeader&) = default;
};

// None when the bytes do not start with the magic.
std::optional<PacketHeader> decodeHeader(std::span<const uint8_t, kHeaderSize> bytes);

// Appends a whole packet (header and payload) to out.
void appendPacket(std::vector<uint8_t>& out, uint32_t device, PacketId id, std::span<const uint8_t> payload);

// Builds a payload: little-endian integers, strings with their 16-bit length counting the NUL
// that always follows, and colours as red, green, blue and a zero byte.
class PayloadWriter {
public:
    void u8(uint8_t value) { bytes_.push_back(value); }
    void u16(uint16_t value);
    void u32(uint32_t value);
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    // Text longer than a 16-bit length allows is cut.
    void string(std::string_view text);
    void colour(const Rgb& colour);
    // A 16-bit count; lists are never longer than kMaxListEntries.
    void count(size_t entries) { u16(static_cast<uint16_t>(entries < kMaxListEntries ? entries : kMaxListEntries)); }

    size_t size() const { return bytes_.size(); }
    // Overwrites the 32-bit value at offset (a data_size written before its block was complete).
    void patchU32(size_t offset, uint32_t value);
    std::vector<uint8_t>& bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Reads a payload front to back. A read past the end fails the reader: it then yields zeros and
// empty values, and failed() tells, so that a decoder checks once at the end.
class PayloadReader {
public:
    explicit PayloadReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint16_t u16();
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // The text without its NUL; a string without one is taken whole.
    std::string string();
    Rgb colour();
    void skip(size_t count);

    bool failed() const { return failed_; }
    size_t remaining() const { return failed_ ? 0 : bytes_.size() - position_; }

private:
    // The next count bytes, or null (failing the reader) when fewer are left.
    const uint8_t* take(size_t count);

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace norvane::openrgb

/*
 * Frames packets and encodes their payload fields. A packet is a 16-byte header of magic plus
 * three little-endian 32-bit fields, and payload values use the same byte order. PayloadWriter
 * appends to its own buffer and can patch a size into it afterwards. PayloadReader walks a span
 * with a position and a sticky failure flag; every read goes through take.
 */
#include "models/openrgb/sdk_wire.h"

#include <algorithm>
#include <cstring>

namespace norvane::openrgb {
namespace {

uint32_t readU32(const uint8_t* bytes)
{
    // Byte 0 is the least significant, so bytes 01 02 00 00 read as 513.
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

void putU32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

}  // namespace

std::optional<PacketHeader> decodeHeader(std::span<const uint8_t, kHeaderSize> bytes)
{
    // Only the magic is checked. Device, id and size are taken as they stand from offsets 4, 8 and
    // 12.
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
    return PacketHeader{readU32(bytes.data() + 4), readU32(bytes.data() + 8), readU32(bytes.data() + 12)};
}

void appendPacket(std::vector<uint8_t>& out, uint32_t device, PacketId id, std::span<const uint8_t> payload)
{
    const size_t start = out.size();
    // Header space is reserved and filled in place before the payload is appended, leaving earlier
    // packets in out untouched.
    out.resize(start + kHeaderSize);
    std::memcpy(out.data() + start, kMagic, sizeof kMagic);
    putU32(out.data() + start + 4, device);
    putU32(out.data() + start + 8, static_cast<uint32_t>(id));
    putU32(out.data() + start + 12, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}

void PayloadWriter::u16(uint16_t value)
{
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
}

void PayloadWriter::u32(uint32_t value)
{
    const size_t at = bytes_.size();
    bytes_.resize(at + 4);
    putU32(bytes_.data() + at, value);
}

void PayloadWriter::string(std::string_view text)
{
    // The length counts the NUL and must fit 16 bits.
    const size_t length = std::min(text.size(), kMaxListEntries - 1);
    u16(static_cast<uint16_t>(length + 1));
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    bytes_.push_back(0);
}

void PayloadWriter::colour(const Rgb& colour)
{
    bytes_.insert(bytes_.end(), {colour.red, colour.green, colour.blue, 0});
}

void PayloadWriter::patchU32(size_t offset, uint32_t value)
{
    // An offset whose four bytes are not all written yet is ignored.
    if (offset + 4 <= bytes_.size()) putU32(bytes_.data() + offset, value);
}

const uint8_t* PayloadReader::take(size_t count)
{
    // Written as a subtraction so the test cannot overflow, since position_ never passes the size.
    // Once the reader has failed, every later take fails, even for 0 bytes.
    if (failed_ || count > bytes_.size() - position_) {
        failed_ = true;
        return nullptr;
    }
    const uint8_t* at = bytes_.data() + position_;
    position_ += count;
    return at;
}

uint16_t PayloadReader::u16()
{
    const uint8_t* at = take(2);
    return at == nullptr ? 0 : static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t PayloadReader::u32()
{
    const uint8_t* at = take(4);
    return at == nullptr ? 0 : readU32(at);
}

std::string PayloadReader::string()
{
    const uint16_t length = u16();
    const uint8_t* at = take(length);
    if (at == nullptr) return {};
    const auto* text = reinterpret_cast<const char*>(at);
    // strnlen stops at the first NUL inside the field, so text after an embedded NUL is dropped.
    return std::string(text, strnlen(text, length));
}

Rgb PayloadReader::colour()
{
    const uint8_t* at = take(4);
    // The fourth byte is skipped and not checked.
    return at == nullptr ? Rgb{} : Rgb{at[0], at[1], at[2]};
}

void PayloadReader::skip(size_t count)
{
    take(count);
}

}  // namespace norvane::openrgb

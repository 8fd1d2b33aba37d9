#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace norvane {

// Largest key table the key-table commands move (key count × 3 bytes at most).
inline constexpr size_t kDeviceTableCapacity = 512;

// Three code bytes per device key position: the function the key performs (type, code 1, code 2).
// For the macro types 0x70 and 0x71 code 1 is the macro's index in the macro image.
struct KeyTable {
    static constexpr size_t kBytesPerKey = 3;

    std::array<uint8_t, kDeviceTableCapacity> bytes{};

    // Positions beyond the table read as zeros and are not written.
    std::array<uint8_t, kBytesPerKey> codeAt(size_t position) const;
    void setCode(size_t position, const std::array<uint8_t, kBytesPerKey>& code);
};

// One byte per device key position: the index of its LED, kNoLed for none.
struct LedTable {
    static constexpr uint8_t kNoLed = 255;

    std::array<uint8_t, kDeviceTableCapacity> bytes{};

    uint8_t ledAt(size_t position) const { return position < bytes.size() ? bytes[position] : kNoLed; }
};

inline std::array<uint8_t, KeyTable::kBytesPerKey> KeyTable::codeAt(size_t position) const
{
    const size_t offset = position * kBytesPerKey;
    if (offset + kBytesPerKey > bytes.size()) return {};
    return {bytes[offset], bytes[offset + 1], bytes[offset + 2]};
}

inline void KeyTable::setCode(size_t position, const std::array<uint8_t, kBytesPerKey>& code)
{
    const size_t offset = position * kBytesPerKey;
    if (offset + kBytesPerKey > bytes.size()) return;
    bytes[offset] = code[0];
    bytes[offset + 1] = code[1];
    bytes[offset + 2] = code[2];
}

}  // namespace norvane

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace norvane {

// The keyboard's information block, read with ReadDeviceInfo. Bytes other than these are not
// interpreted.
struct DeviceInfoBlock {
    static constexpr size_t kSize = 34;
    static constexpr size_t kMacroCapacityUnit = 128;

    std::array<uint8_t, kSize> bytes{};

    // Key positions of the device: 3 key table bytes and 1 LED table byte each.
    uint8_t keyCount() const { return bytes[5]; }
    // Bytes of macro memory.
    size_t macroCapacity() const { return bytes[6] * kMacroCapacityUnit; }
    uint8_t mouseResolutionStep() const { return bytes[11]; }
    uint16_t mouseMaxResolutionSteps() const { return static_cast<uint16_t>(bytes[12] | bytes[13] << 8); }
};

}  // namespace norvane

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace norvane::sim {

inline constexpr size_t kKeyCount = 104;
inline constexpr size_t kKeyTableSize = kKeyCount * 3;
inline constexpr uint8_t kMacroCapacityUnits = 32;  // units of 128 bytes
inline constexpr size_t kMacroMemorySize = kMacroCapacityUnits * 128;
inline constexpr size_t kInformationBlockSize = 34;
inline constexpr size_t kProfileCount = 4;
inline constexpr size_t kProfileBlockSize = 33;
inline constexpr size_t kSettingsAreaSize = kProfileCount * kProfileBlockSize;
inline constexpr size_t kCustomColourGroups = 4;
inline constexpr size_t kCustomColourGroupStride = 512;
inline constexpr size_t kStatusRecordSize = 6;
inline constexpr uint8_t kNoLed = 255;

// Everything the keyboard's firmware keeps, shared by the wired and the receiver link.
// Tables are in the keyboard's own position order.
struct KeyboardMemory {
    std::array<uint8_t, kInformationBlockSize> informationBlock{};
    // Byte 0 is the active onboard profile; profile p owns the block at p × 33.
    std::array<uint8_t, kSettingsAreaSize> settings{};
    // Each position's factory code, what reading the key table answers; the host finds a key's
    // position by it, so remapping keys never changes it.
    std::array<uint8_t, kKeyTableSize> factoryKeyTable{};
    // The codes the keys perform, as last written.
    std::array<uint8_t, kKeyTableSize> keyTable{};
    std::array<uint8_t, kKeyTableSize> secondKeyTable{};
    std::array<uint8_t, kKeyCount> ledTable{};
    // Red, green, blue per LED index; a group is addressed at group × 512.
    std::array<std::array<uint8_t, kKeyTableSize>, kCustomColourGroups> customColours{};
    std::array<uint8_t, kKeyTableSize> lastFrame{};
    std::array<uint8_t, kMacroMemorySize> macros{};
    // Battery percent, power state (0 powered, 1 charging, 2 on battery), link, page value, phone type.
    std::array<uint8_t, kStatusRecordSize> status{};
    bool hostLighting = false;
    bool configuring = false;
};

}  // namespace norvane::sim

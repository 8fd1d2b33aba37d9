#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane::openrgb {

// The OpenRGB SDK's network protocol: numbers shared by the packet codec, the controller
// description and the server. Every integer on the wire is little-endian and packed.

// The newest protocol version this server speaks; clients that know more negotiate down to it.
inline constexpr uint32_t kServerProtocolVersion = 5;

inline constexpr size_t kHeaderSize = 16;
inline constexpr uint8_t kMagic[4] = {'O', 'R', 'G', 'B'};

// Packet types (the header's pkt_id).
enum class PacketId : uint32_t {
    RequestControllerCount = 0,
    RequestControllerData = 1,
    RequestProtocolVersion = 40,
    SetClientName = 50,
    DeviceListUpdated = 100,
    RequestRescanDevices = 140,
    RequestProfileList = 150,
    RequestSaveProfile = 151,
    RequestLoadProfile = 152,
    RequestDeleteProfile = 153,
    RequestPluginList = 200,
    PluginSpecific = 201,
    ResizeZone = 1000,
    ClearSegments = 1001,
    AddSegment = 1002,
    UpdateLeds = 1050,
    UpdateZoneLeds = 1051,
    UpdateSingleLed = 1052,
    SetCustomMode = 1100,
    UpdateMode = 1101,
    SaveMode = 1102,
};

inline constexpr int32_t kDeviceTypeKeyboard = 5;
inline constexpr int32_t kZoneTypeMatrix = 2;
// A matrix map cell without an LED.
inline constexpr uint32_t kNoLedCell = 0xFFFFFFFF;

// Mode flags.
inline constexpr uint32_t kModeHasSpeed = 0x001;
inline constexpr uint32_t kModeHasDirectionLeftRight = 0x002;
inline constexpr uint32_t kModeHasDirectionUpDown = 0x004;
inline constexpr uint32_t kModeHasDirectionHorizontalVertical = 0x008;
inline constexpr uint32_t kModeHasBrightness = 0x010;
inline constexpr uint32_t kModeHasPerLedColour = 0x020;
inline constexpr uint32_t kModeHasModeSpecificColour = 0x040;
inline constexpr uint32_t kModeHasRandomColour = 0x080;
inline constexpr uint32_t kModeManualSave = 0x100;
inline constexpr uint32_t kModeAutomaticSave = 0x200;

// Directions of a mode.
inline constexpr uint32_t kDirectionLeft = 0;
inline constexpr uint32_t kDirectionRight = 1;
inline constexpr uint32_t kDirectionUp = 2;
inline constexpr uint32_t kDirectionDown = 3;

// Where a mode takes its colours from.
inline constexpr uint32_t kColourModeNone = 0;
inline constexpr uint32_t kColourModePerLed = 1;
inline constexpr uint32_t kColourModeModeSpecific = 2;
inline constexpr uint32_t kColourModeRandom = 3;

// Every list count and string length on the wire is 16 bits.
inline constexpr size_t kMaxListEntries = 0xFFFF;

}  // namespace norvane::openrgb

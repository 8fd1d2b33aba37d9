#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace norvane {

// The 64-byte frame of every command request and reply, report id included.
inline constexpr size_t kCommandPacketSize = 64;
inline constexpr size_t kCommandPayloadSize = 56;
inline constexpr uint8_t kCommandReportId = 0x04;

// Byte offsets within the frame; numbers of two bytes are little-endian.
inline constexpr size_t kPacketChecksumOffset = 1;
inline constexpr size_t kPacketCommandOffset = 3;
inline constexpr size_t kPacketLengthOffset = 4;
inline constexpr size_t kPacketAddressOffset = 5;
inline constexpr size_t kPacketStatusOffset = 7;
inline constexpr size_t kPacketPayloadOffset = 8;

// Reply byte 3 from a receiver whose keyboard cannot be reached (also the code of the link query).
inline constexpr uint8_t kReceiverUnreachableEcho = 0xAA;

// Device status errors in reply byte 7.
inline constexpr uint8_t kStatusFailed = 0xFF;
inline constexpr uint8_t kStatusRejected = 0xFE;

enum class CommandCode : uint8_t {
    BeginConfig = 0x01,
    EndConfig = 0x02,
    ReadDeviceInfo = 0x03,
    ReadSettingsBlock = 0x05,
    WriteSettingsBlock = 0x06,
    ReadKeyTable = 0x07,
    WriteKeyTable = 0x09,
    ReadCustomColours = 0x0A,
    WriteCustomColours = 0x0B,
    StreamLightFrame = 0x12,
    WriteMacroImage = 0x15,
    WriteMacroImageUnlocked = 0x17,
    ReadStatus = 0x1A,
    ReadLedTable = 0x1B,
    HostLightingOn = 0x1C,
    WriteSecondKeyTable = 0x27,
    QueryReceiverLink = 0xAA,
};

// Sum of bytes 3..63 as unsigned bytes, low 16 bits.
uint16_t commandChecksum(const std::array<uint8_t, kCommandPacketSize>& packet);

// One request frame, sealed with its checksum.
struct CommandPacket {
    std::array<uint8_t, kCommandPacketSize> bytes{};

    // payload may be null (requests that only name what to read); length is cut to 56.
    CommandPacket(CommandCode command, uint8_t length, uint16_t address, const uint8_t* payload);

    uint8_t length() const { return bytes[kPacketLengthOffset]; }
    uint16_t checksum() const;
};

}  // namespace norvane

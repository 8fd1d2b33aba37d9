/*
 * Builds request frames and their checksum. The constructor writes the report id, command, cut
 * length, little-endian address and optional payload. It then sums bytes 3..63 and stores the low
 * 16 bits little-endian in bytes 1 and 2, which lie outside the summed range, so storing them
 * leaves the sum unchanged.
 */
#include "device/command_packet.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace norvane {

uint16_t commandChecksum(const std::array<uint8_t, kCommandPacketSize>& packet)
{
    // Example: command 0x07, length 24, address 0x0100 sums 0x07 + 0x18 + 0x01 = 0x20.
    unsigned sum = std::accumulate(packet.begin() + kPacketCommandOffset, packet.end(), 0u);
    return static_cast<uint16_t>(sum);
}

CommandPacket::CommandPacket(CommandCode command, uint8_t length, uint16_t address, const uint8_t* payload)
{
    // The length is cut before it is stored, so the memcpy never reads more than 56 payload bytes.
    length = static_cast<uint8_t>(std::min<size_t>(length, kCommandPayloadSize));
    bytes[0] = kCommandReportId;
    bytes[kPacketCommandOffset] = static_cast<uint8_t>(command);
    bytes[kPacketLengthOffset] = length;
    bytes[kPacketAddressOffset] = static_cast<uint8_t>(address);
    bytes[kPacketAddressOffset + 1] = static_cast<uint8_t>(address >> 8);
    if (payload != nullptr) std::memcpy(bytes.data() + kPacketPayloadOffset, payload, length);
    uint16_t sum = commandChecksum(bytes);
    bytes[kPacketChecksumOffset] = static_cast<uint8_t>(sum);
    bytes[kPacketChecksumOffset + 1] = static_cast<uint8_t>(sum >> 8);
}

uint16_t CommandPacket::checksum() const
{
    return static_cast<uint16_t>(bytes[kPacketChecksumOffset] | bytes[kPacketChecksumOffset + 1] << 8);
}

}  // namespace norvane

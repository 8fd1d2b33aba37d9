#pragma once

#include "sim/firmware.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace norvane::sim {

// A command report as the host sends it: report id, checksum, command, length, address, payload.
inline CommandReport request(uint8_t command, uint8_t length = 0, uint16_t address = 0, std::vector<uint8_t> payload = {})
{
    CommandReport packet{};
    packet[0] = 0x04;
    packet[3] = command;
    packet[4] = length;
    packet[5] = static_cast<uint8_t>(address);
    packet[6] = static_cast<uint8_t>(address >> 8);
    std::copy(payload.begin(), payload.end(), packet.begin() + 8);
    const uint16_t checksum = checksumOf(packet);
    packet[1] = static_cast<uint8_t>(checksum);
    packet[2] = static_cast<uint8_t>(checksum >> 8);
    return packet;
}

}  // namespace norvane::sim

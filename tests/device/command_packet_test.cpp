/*
 * Checks the command packet layout: byte 0 is 0x04, bytes 1 and 2 a little-endian checksum, byte 3
 * the command, byte 4 the payload length, the address little-endian from byte 5, and the payload
 * from byte 8 with the rest zero.
 */
#include "device/command_packet.h"

#include <gtest/gtest.h>

#include <vector>

namespace norvane {
namespace {

TEST(CommandPacket, BeginConfigFrame)
{
    const CommandPacket packet(CommandCode::BeginConfig, 0, 0, nullptr);
    std::array<uint8_t, kCommandPacketSize> expected{};
    expected[0] = 0x04;
    expected[1] = 0x01;
    expected[3] = 0x01;
    EXPECT_EQ(packet.bytes, expected);
    // With no payload the sum covers only the command byte, so BeginConfig's checksum is 1.
    EXPECT_EQ(packet.checksum(), 0x0001);
}

TEST(CommandPacket, FieldsPayloadAndChecksum)
{
    std::vector<uint8_t> payload(60, 0xFF);
    const CommandPacket full(CommandCode::WriteKeyTable, 200, 0x1234, payload.data());
    // Payload starts at byte 8 and holds at most 56 bytes, so a length of 200 is stored as 56 and
    // only 56 bytes are copied.
    EXPECT_EQ(full.length(), 56) << "length cut to one packet's payload";
    EXPECT_EQ(full.bytes[5], 0x34);
    EXPECT_EQ(full.bytes[6], 0x12);
    EXPECT_EQ(full.bytes[7], 0x00);
    // 0x09 + 56 + 0x34 + 0x12 + 56 × 0xFF = 14415: little-endian in bytes 1-2, not part of the sum.
    EXPECT_EQ(full.checksum(), 0x384F);
    EXPECT_EQ(commandChecksum(full.bytes), full.checksum());

    const uint8_t three[] = {1, 2, 3};
    const CommandPacket part(CommandCode::WriteSettingsBlock, 3, 33, three);
    EXPECT_EQ(part.bytes[8], 1);
    EXPECT_EQ(part.bytes[10], 3);
    for (size_t i = 11; i < kCommandPacketSize; ++i) EXPECT_EQ(part.bytes[i], 0) << i;
    // 0x06 + 3 + 33 + 6 = 48; the zero padding adds nothing.
    EXPECT_EQ(part.checksum(), 0x06 + 3 + 33 + 1 + 2 + 3);
}

}  // namespace
}  // namespace norvane

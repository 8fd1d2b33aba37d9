/*
 * Tests the simulated firmware directly. factoryMemory builds the keyboard's memory, and
 * answerCommand applies a report built by request to that memory in place and returns the reply,
 * given the link it came on. A reply echoes the first seven request bytes, puts a status in byte 7
 * and carries data from byte 8. Each test starts from a fresh factory memory.
 */
#include "sim/firmware.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "command_request.h"
#include "sim/factory_memory.h"

namespace norvane::sim {
namespace {

TEST(FactoryMemory, DescribesAConsistentKeyboard)
{
    KeyboardMemory memory = factoryMemory();
    // Byte 5 of the information block holds the key count, and byte 6 holds the macro memory size
    // in 128-byte units.
    EXPECT_EQ(memory.informationBlock[5], kKeyCount);
    EXPECT_EQ(memory.informationBlock[6] * 128u, kMacroMemorySize);

    // The host finds a key by its factory code, so every position needs its own code.
    std::set<std::vector<uint8_t>> codes;
    // Each position's three-byte code goes into a set, and any duplicate would leave the set
    // smaller than kKeyCount.
    for (size_t position = 0; position < kKeyCount; ++position) {
        codes.insert({memory.keyTable.begin() + 3 * position, memory.keyTable.begin() + 3 * position + 3});
    }
    EXPECT_EQ(codes.size(), kKeyCount);

    // Escape (0x20, 0, 0x29) comes first, but the firmware's order is not the key-number order:
    // its second row starts with the grave accent right after F12.
    EXPECT_EQ(std::vector<uint8_t>(memory.keyTable.begin(), memory.keyTable.begin() + 3), (std::vector<uint8_t>{0x20, 0, 0x29}));
    EXPECT_EQ(memory.keyTable[3 * 13 + 2], 0x35);

    std::set<uint8_t> leds(memory.ledTable.begin(), memory.ledTable.end());
    // Exactly one key has kNoLed. A set size of kKeyCount then means the remaining LED numbers are
    // all distinct.
    EXPECT_EQ(std::count(memory.ledTable.begin(), memory.ledTable.end(), kNoLed), 1);
    EXPECT_EQ(leds.size(), kKeyCount);
    EXPECT_TRUE(std::all_of(leds.begin(), leds.end(), [](uint8_t led) { return led < kKeyCount || led == kNoLed; }));
    EXPECT_EQ(memory.settings[0], 0);
}

TEST(Firmware, ReadRepliesEchoTheRequestAndCarryTheData)
{
    KeyboardMemory memory = factoryMemory();
    // A read of 34 bytes from address 0, the length of the information block compared below.
    CommandReport ask = request(0x03, 34, 0);
    CommandReport reply = answerCommand(memory, ask, Link::Wired);
    EXPECT_TRUE(std::equal(ask.begin(), ask.begin() + 7, reply.begin()));
    EXPECT_EQ(reply[7], kStatusOk);
    EXPECT_TRUE(std::equal(memory.informationBlock.begin(), memory.informationBlock.end(), reply.begin() + 8));
    // Every byte after the 34 data bytes stays zero.
    EXPECT_TRUE(std::all_of(reply.begin() + 8 + 34, reply.end(), [](uint8_t byte) { return byte == 0; }));
}

TEST(Firmware, WritesLandInTheAddressedArea)
{
    struct Case {
        uint8_t command;
        uint16_t address;
        // The command, the address placed in the request, and a function locating where the four
        // payload bytes must land.
        const uint8_t* (*written)(const KeyboardMemory&);
    };
    // Addresses map into areas as follows. For 0x0B, 2 * 512 + 300 splits into colour group 2 at
    // offset 300, with 512 bytes per group. For 0x15, 4096 - 4 reaches the last four bytes of the
    // macro area. Both 0x15 and 0x17 write into macros.
    const Case cases[] = {
        {0x06, 33 + 2, [](const KeyboardMemory& m) { return m.settings.data() + 35; }},
        {0x09, 280, [](const KeyboardMemory& m) { return m.keyTable.data() + 280; }},
        {0x27, 3, [](const KeyboardMemory& m) { return m.secondKeyTable.data() + 3; }},
        {0x0B, 2 * 512 + 300, [](const KeyboardMemory& m) { return m.customColours[2].data() + 300; }},
        {0x12, 24, [](const KeyboardMemory& m) { return m.lastFrame.data() + 24; }},
        {0x15, 4096 - 4, [](const KeyboardMemory& m) { return m.macros.data() + 4092; }},
        {0x17, 56, [](const KeyboardMemory& m) { return m.macros.data() + 56; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command 0x" << std::hex << int(c.command));
        KeyboardMemory memory = factoryMemory();
        CommandReport reply = answerCommand(memory, request(c.command, 4, c.address, {0xA1, 0xB2, 0xC3, 0xD4}), Link::Wired);
        EXPECT_EQ(reply[7], kStatusOk);
        const uint8_t* written = c.written(memory);
        EXPECT_EQ(std::vector<uint8_t>(written, written + 4), (std::vector<uint8_t>{0xA1, 0xB2, 0xC3, 0xD4}));
    }
}

TEST(Firmware, ReadingTheKeyTableAnswersFactoryCodesAfterARemap)
{
    KeyboardMemory memory = factoryMemory();
    const auto factory = memory.factoryKeyTable;
    // The code at position 0 is remapped, and keyTable[2] shows the write took effect.
    answerCommand(memory, request(0x09, 3, 0, {0x20, 0x00, 0x04}), Link::Wired);
    EXPECT_EQ(memory.keyTable[2], 0x04);
    // A read with 0x07 still returns the factory code at position 0, not the remapped one.
    CommandReport reply = answerCommand(memory, request(0x07, 3, 0), Link::Wired);
    EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 8, reply.begin() + 11),
              std::vector<uint8_t>(factory.begin(), factory.begin() + 3));
}

TEST(Firmware, RejectsMalformedRequestsWithoutChangingAnything)
{
    CommandReport badChecksum = request(0x09, 3, 0, {1, 2, 3});
    // Flipping one bit of the stored checksum is enough for a rejection.
    badChecksum[1] ^= 0x01;
    // A length of 57 is one over the 56-byte payload limit.
    CommandReport tooLong = request(0x09, 57, 0);
    // 310 plus 4 runs past the key table. Group 4 lies past the last colour group, 511 plus 3
    // crosses a 512-byte group boundary, and 4095 plus 2 exceeds the 4096-byte macro area.
    const std::pair<const char*, CommandReport> cases[] = {
        {"key table past its end", request(0x09, 4, 310, {1, 2, 3, 4})},
        {"read past the LED table", request(0x1B, 8, 100)},
        {"colour group that does not exist", request(0x0B, 3, 4 * 512, {1, 2, 3})},
        {"colours crossing into the next group", request(0x0B, 3, 511, {1, 2, 3})},
        {"macro memory past its end", request(0x15, 2, 4095, {1, 2})},
        {"payload over 56 bytes", tooLong},
        {"wrong checksum", badChecksum},
        {"unknown command", request(0x42, 0, 0)},
    };
    for (const auto& [name, packet] : cases) {
        SCOPED_TRACE(name);
        KeyboardMemory memory = factoryMemory();
        // The copy is taken before the request, so the areas can be compared afterwards.
        const KeyboardMemory before = memory;
        CommandReport reply = answerCommand(memory, packet, Link::Wired);
        EXPECT_EQ(reply[7], kStatusFailed);
        EXPECT_EQ(memory.keyTable, before.keyTable);
        EXPECT_EQ(memory.customColours, before.customColours);
        EXPECT_EQ(memory.macros, before.macros);
    }
}

TEST(Firmware, StateCommands)
{
    KeyboardMemory memory = factoryMemory();
    answerCommand(memory, request(0x01, 0, 0), Link::Wired);
    EXPECT_TRUE(memory.configuring);
    answerCommand(memory, request(0x02, 0, 0), Link::Wired);
    EXPECT_FALSE(memory.configuring);
    answerCommand(memory, request(0x1C, 0, 0), Link::Wired);
    EXPECT_TRUE(memory.hostLighting);

    // 0xAA answers kLinkUp in data byte 8.
    EXPECT_EQ(answerCommand(memory, request(0xAA, 0, 0), Link::Wired)[8], kLinkUp);
    // The status record's link byte tells which link asked.
    EXPECT_EQ(answerCommand(memory, request(0x1A, 6, 0), Link::Wired)[8 + 3], 0);
    EXPECT_EQ(answerCommand(memory, request(0x1A, 6, 0), Link::Receiver)[8 + 3], 1);
}

}  // namespace
}  // namespace norvane::sim

/*
 * Builds and sends the macro image: a 16-byte header with signature, total length and macro count,
 * a table of two-byte record offsets, then per macro a four-byte event count and four bytes per
 * event. sendMacroImage compares the image size with the device's capacity and, when it fits,
 * wraps the bytes in a BeginConfig packet, 0x15 data packets and an EndConfig packet. An image
 * that is too large is never sent, and the result then counts the excess.
 */
#include "device/macro_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "scripted_hid_backend.h"

namespace norvane {
namespace {

using testing::Packet;
using testing::PacketFault;
using testing::ScriptedHidBackend;

MacroImageList macrosWithEvents(std::vector<size_t> eventCounts)
{
    MacroImageList macros;
    // Every event in every macro is the same, so only the counts change the image size: 6 bytes
    // per macro plus 4 per event.
    for (size_t count : eventCounts) macros.emplace_back(count, MacroImageEvent{10, 0x21, true, 0x04});
    return macros;
}

DeviceInfoBlock infoWithCapacityUnits(uint8_t units)
{
    DeviceInfoBlock info;
    // Byte 6 gives capacity in 128-byte units, so 1 allows 128 bytes.
    info.bytes[6] = units;
    return info;
}

TEST(MacroImage, Layout)
{
    const MacroImageList macros = {
        {{0x1234, 0x21, true, 0x04}, {0x0050, 0xA1, false, 0x05}},
        {{0x0001, 0x7F, true, 0xE1}},
    };
    // Header 16, plus 2 offset bytes and 4 count bytes per macro, plus 4 bytes per event: 16 + 12
    // + 12 = 40, the length stored at byte 2.
    ASSERT_EQ(macroImageSize(macros), 16u + 6 * 2 + 4 * 3);
    const std::vector<uint8_t> expected = {
        0xAA, 0x55, 40, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // signature, length, count, reserved
        20, 0, 32, 0,                                            // record offsets
        2, 0, 0, 0, 0x34, 0x12, 0xA1, 0x04, 0x50, 0x00, 0x21, 0x05,  // type keeps 7 bits, bit 7 = down
        1, 0, 0, 0, 0x01, 0x00, 0xFF, 0xE1,
    };
    EXPECT_EQ(buildMacroImage(macros), expected);
    // An empty list still yields the full header, with length 16 and count 0.
    EXPECT_EQ(buildMacroImage({}), (std::vector<uint8_t>{0xAA, 0x55, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(MacroImage, CapacityDecidesWhetherItIsSent)
{
    struct Case {
        std::vector<size_t> events;
        int result;
    };
    // Capacity 128 bytes.
    const Case cases[] = {
        {{20, 5}, 0},  // 16 + 12 + 100 = 128: exactly full
        {{26}, 0},     // 126
        {{20, 6}, 2},  // 132: (132 - 128) / 4 + 1
        {{27}, 1},     // 130: a part of one event too many
        {{100, 100}, 176},
    };
    // The last case is 16 + 12 + 800 = 828 bytes, so (828 - 128) / 4 + 1 = 176; any non-zero
    // result means not a single packet is written.
    for (const Case& c : cases) {
        ScriptedHidBackend backend;
        CommandChannel channel(backend);
        ASSERT_TRUE(ScriptedHidBackend::openChannel(channel, 1));
        const MacroImageList macros = macrosWithEvents(c.events);
        EXPECT_EQ(sendMacroImage(channel, infoWithCapacityUnits(1), macros), c.result) << macroImageSize(macros);

        const auto written = backend.written();
        if (c.result != 0) {
            EXPECT_TRUE(written.empty());
            continue;
        }
        ASSERT_GE(written.size(), 3u);
        EXPECT_EQ(written.front()[3], 0x01);
        EXPECT_EQ(written.back()[3], 0x02);
        std::vector<uint8_t> sent;
        // Byte 4 of each data packet holds its payload length and the payload starts at byte 8;
        // joined, the payloads must rebuild the image exactly.
        for (size_t i = 1; i + 1 < written.size(); ++i) {
            EXPECT_EQ(written[i][3], 0x15);
            sent.insert(sent.end(), written[i].begin() + 8, written[i].begin() + 8 + written[i][4]);
        }
        EXPECT_EQ(sent, buildMacroImage(macros));
    }
}

TEST(MacroImage, ClosedChannelSendsNothingAndReportsNoFailure)
{
    ScriptedHidBackend backend;
    CommandChannel channel(backend);
    // Without openChannel the call returns 0, the same as a success, and writes no packet.
    EXPECT_EQ(sendMacroImage(channel, infoWithCapacityUnits(4), macrosWithEvents({3})), 0);
    EXPECT_TRUE(backend.written().empty());
}

TEST(MacroImage, FailedWriteIsReportedAndTheSessionClosed)
{
    ScriptedHidBackend backend;
    CommandChannel channel(backend);
    ASSERT_TRUE(ScriptedHidBackend::openChannel(channel, 2));
    // 20 events make 16 + 6 + 80 = 102 bytes, so two data packets; the scripted fault fails one
    // write, yet EndConfig still follows and the call returns -1.
    backend.inject(2, {PacketFault::Kind::Status, 0xFE});
    EXPECT_EQ(sendMacroImage(channel, infoWithCapacityUnits(4), macrosWithEvents({20})), -1);
    const auto written = backend.written();
    ASSERT_EQ(written.size(), 4u);  // BeginConfig, two image packets, EndConfig
    EXPECT_EQ(written.back()[3], 0x02);
}

}  // namespace
}  // namespace norvane

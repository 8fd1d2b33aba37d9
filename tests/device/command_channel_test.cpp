/*
 * Tests CommandChannel::transact and transactQuiet against the scripted HID backend. Covered:
 * padding or cutting requests to 64 bytes, a channel never opened, and matching a reply by the
 * command echo in byte 3 over at most two reads. Also covered: results for failed writes,
 * vanishing or silent devices and short replies, the hex log layout, and the link-mode and
 * table-size settings. The fixture's send helper fills the reply with 0xCC, and transferred starts
 * at 99, so tests can tell bytes the channel wrote or cleared from untouched ones.
 */
#include "device/command_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "device/command_results.h"
#include "platform/debug_log.h"
#include "scripted_hid_backend.h"

namespace norvane {
namespace {

using testing::Packet;
using testing::PacketFault;
using testing::ScriptedHidBackend;
using Kind = PacketFault::Kind;

constexpr int kDirect = 1;
constexpr int kReceiver = 2;

class CommandChannelTest : public ::testing::Test {
protected:
    void open(int mode) { ASSERT_TRUE(ScriptedHidBackend::openChannel(channel, mode)); }

    int send(std::vector<uint8_t> request)
    {
        reply.fill(0xCC);
        // Requests of any length are passed as given; padding and cutting are the channel's job.
        return channel.transact(request.data(), request.size(), reply.data(), reply.size(), &transferred);
    }

    ScriptedHidBackend backend;
    CommandChannel channel{backend};
    Packet reply{};
    uint32_t transferred = 99;
};

TEST_F(CommandChannelTest, RequestIsPaddedWithZerosOrCutTo64Bytes)
{
    open(kDirect);
    for (size_t length : {10u, 64u, 70u}) {
        std::vector<uint8_t> request(length);
        for (size_t i = 0; i < length; ++i) request[i] = static_cast<uint8_t>(i + 1);
        // Byte 0 is the 0x04 header and byte 3 the 0x1A command; the other bytes carry their index
        // + 1 so each position is recognisable.
        request[0] = 0x04;
        request[3] = 0x1A;
        EXPECT_EQ(send(request), kCommandOk) << length;

        const Packet sent = backend.written().back();
        // Bytes past the request length must be zero. A 70-byte request loses bytes 64 to 69,
        // because only 64 are sent.
        for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], i < length ? request[i] : 0) << length << " byte " << i;
    }
}

TEST_F(CommandChannelTest, ChannelNeverOpenedDoesNothing)
{
    DebugLogCapture log;
    std::vector<uint8_t> request = {0x04, 0, 0, 0x01};
    EXPECT_EQ(send(request), kCommandNoReply);
    EXPECT_EQ(channel.transactQuiet(request.data(), request.size(), reply.data(), reply.size(), &transferred), kCommandNoReply);
    // Even the quiet call resets transferred from 99 to 0.
    EXPECT_EQ(transferred, 0u);
    EXPECT_TRUE(backend.written().empty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(channel.busy());
}

// What the two-read rule makes of the replies to one request, per link.
TEST_F(CommandChannelTest, ReplyMatchingByCommandEcho)
{
    struct Case {
        const char* name;
        int mode;
        uint8_t command;
        Kind fault;
        int result;
        uint8_t replyEcho;
    };
    // The fault hits the first read. A stale reply is skipped on both links. A reply echoing 0xAA
    // means unreachable only through the receiver; on the direct link the channel just reads
    // again.
    const Case cases[] = {
        {"right reply", kDirect, 0x05, Kind::None, kCommandOk, 0x05},
        {"stale reply skipped, direct", kDirect, 0x05, Kind::StaleFirst, kCommandOk, 0x05},
        {"stale reply skipped, receiver", kReceiver, 0x05, Kind::StaleFirst, kCommandOk, 0x05},
        {"0xAA through the receiver: unreachable after one read", kReceiver, 0x05, Kind::UnreachableFirst, kCommandReceiverUnreachable, 0xAA},
        {"0xAA on the direct link: read again", kDirect, 0x05, Kind::UnreachableFirst, kCommandOk, 0x05},
        {"link query through the receiver matches its echo", kReceiver, 0xAA, Kind::None, kCommandOk, 0xAA},
    };
    for (const Case& c : cases) {
        ScriptedHidBackend scripted;
        CommandChannel fresh(scripted);
        ASSERT_TRUE(ScriptedHidBackend::openChannel(fresh, c.mode));
        scripted.setReadData(0x05, std::vector<uint8_t>(56, 0x42));
        scripted.inject(0, {c.fault, 0});

        Packet request{0x04, 0, 0, c.command, 56};
        Packet answer{};
        answer.fill(0xCC);
        EXPECT_EQ(fresh.transact(request.data(), request.size(), answer.data(), answer.size(), nullptr), c.result) << c.name;
        // answer starts as 0xCC, so byte 3 shows which reply was kept.
        EXPECT_EQ(answer[3], c.replyEcho) << c.name;
        if (c.command == 0x05 && c.result == kCommandOk) {
            // Payload bytes start at byte 8, where the scripted 0x42 data appears.
            EXPECT_EQ(answer[8], 0x42) << c.name;
        }
    }
}

TEST_F(CommandChannelTest, DirectLinkAcceptsASecondMismatchingReply)
{
    open(kDirect);
    // The parameter 2 makes both replies stale. The direct link keeps the second, and the test
    // expects that reply's 0x1A echo and 0xEE payload.
    backend.inject(0, {Kind::StaleFirst, 2});
    EXPECT_EQ(send({0x04, 0, 0, 0x05}), kCommandOk);
    EXPECT_EQ(reply[3], 0x1A);
    EXPECT_EQ(reply[8], 0xEE);
}

TEST_F(CommandChannelTest, WriteFailureReadsNothing)
{
    open(kReceiver);
    backend.inject(0, {Kind::VanishOnWrite, 0});
    EXPECT_EQ(send({0x04, 0, 0, 0x05}), kCommandWriteFailed);
    EXPECT_EQ(transferred, 0u);
    // The failed write is not recorded, and nothing is read.
    EXPECT_TRUE(backend.written().empty());
}

TEST_F(CommandChannelTest, DeviceVanishingAfterTheWriteGivesNoReply)
{
    open(kDirect);
    backend.inject(1, {Kind::VanishBeforeReply, 0});
    EXPECT_EQ(send({0x04, 0, 0, 0x05}), kCommandOk);
    // The device vanishes after the second write. That transaction gets no reply, and the whole
    // reply buffer is zeroed, not left as 0xCC.
    EXPECT_EQ(send({0x04, 0, 0, 0x05}), kCommandNoReply);
    EXPECT_EQ(transferred, 0u);
    EXPECT_TRUE(std::all_of(reply.begin(), reply.end(), [](uint8_t b) { return b == 0; }));
    // With the device gone, the next request fails at the write.
    EXPECT_EQ(send({0x04, 0, 0, 0x05}), kCommandWriteFailed);
}

TEST_F(CommandChannelTest, SilentDeviceGivesNoReplyAfterTwoReads)
{
    open(kDirect);
    backend.inject(0, {Kind::Silent, 0});
    EXPECT_EQ(send({0x04, 0, 0, 0x05}), kCommandNoReply);
    // After two empty reads the channel gives up without writing the request again.
    EXPECT_EQ(backend.written().size(), 1u);
}

TEST_F(CommandChannelTest, QuietTransactionWaitsLessThroughTheReceiver)
{
    open(kReceiver);
    backend.inject(0, {Kind::Silent, 0});
    Packet request{0x04, 0, 0, 0x12};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(channel.transactQuiet(request.data(), request.size(), reply.data(), reply.size(), &transferred),
              kCommandNoReply);
    // Two reads of 500 ms, where a logged transaction through the receiver waits 5000 ms per read.
    const auto waited = std::chrono::steady_clock::now() - start;
    // Two 500 ms reads give about 1000 ms; the upper bound is well under one 5000 ms logged read.
    EXPECT_GE(waited, std::chrono::milliseconds(950));
    EXPECT_LT(waited, std::chrono::milliseconds(4000));
}

TEST_F(CommandChannelTest, ShortReplyLeavesNoStaleBytesBehind)
{
    open(kDirect);
    backend.setReadData(0x05, std::vector<uint8_t>(56, 0x42));
    backend.inject(0, {Kind::ShortReply, 5});
    EXPECT_EQ(send({0x04, 0, 0, 0x05, 56}), kCommandOk);
    // Only 5 bytes arrive; the echo in byte 3 still matches, and bytes 5 onward are zeroed, not
    // left as 0xCC.
    EXPECT_EQ(transferred, 5u);
    EXPECT_EQ(reply[3], 0x05);
    EXPECT_TRUE(std::all_of(reply.begin() + 5, reply.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(CommandChannelTest, ReplyBufferShorterThanTheEchoIsNotOverrun)
{
    open(kDirect);
    std::vector<uint8_t> request = {0x04, 0, 0, 0x05};
    uint8_t tiny[2] = {};
    // The echo in byte 3 lies beyond the 2-byte buffer. The call still succeeds and copies only 2
    // bytes.
    EXPECT_EQ(channel.transact(request.data(), request.size(), tiny, sizeof tiny, &transferred), kCommandOk);
    EXPECT_EQ(transferred, 2u);
}

TEST_F(CommandChannelTest, ExchangeIsLoggedAsPaddedHexLines)
{
    open(kDirect);
    DebugLogCapture log;
    EXPECT_EQ(send({0x04, 0x01, 0x00, 0x01, 0, 0, 0, 0, 0xAB, 0xCD}), kCommandOk);
    // Each 32-byte half is a line. The first 16 bytes are in groups of four separated by three
    // spaces; the rest are separated by two.
    const std::string zeros = "00 00 00 00   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00";
    // The log holds six lines: a label and two hex lines for the request, then a label and two hex
    // lines for the reply. Hex digits are lowercase, and bytes past the 10 given are zero.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "命令",
                               "04 01 00 01   00 00 00 00   ab cd 00 00   00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00",
                               zeros,
                               "返回",
                               "04 01 00 01   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00",
                               zeros,
                           }));
}

TEST_F(CommandChannelTest, FailedReadIsLoggedAsZeros)
{
    open(kDirect);
    backend.inject(0, {Kind::VanishBeforeReply, 0});
    DebugLogCapture log;
    EXPECT_EQ(send({0x04, 0, 0, 0x05}), kCommandNoReply);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "返回");
    // A failed read still logs a full reply section, filled with zeros.
    EXPECT_EQ(lines[4], std::string("00 00 00 00   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00"));
}

TEST_F(CommandChannelTest, QuietTransactionLogsNothing)
{
    open(kReceiver);
    DebugLogCapture log;
    Packet request{0x04, 0, 0, 0x12};
    EXPECT_EQ(channel.transactQuiet(request.data(), request.size(), reply.data(), reply.size(), &transferred), kCommandOk);
    // A quiet transaction still reports a full 64-byte transfer, writing only to the receiver
    // interface.
    EXPECT_EQ(transferred, 64u);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(backend.writtenPaths(), std::vector<std::string>{ScriptedHidBackend::kReceiverPath});
}

TEST(CommandChannelSettings, LinkModeSelectsInterfaceAndChunkSize)
{
    struct Case {
        int mode;
        bool receiver;
        uint8_t chunk;
    };
    ScriptedHidBackend backend;
    CommandChannel channel(backend);
    // A channel with no mode set is not on the receiver, yet its chunk size is 24.
    EXPECT_FALSE(channel.usesReceiver());
    EXPECT_EQ(channel.chunkSize(), 24);
    // Only mode 2 selects the receiver with 24-byte chunks; modes 0, 1 and 3 give the direct link
    // with 56. Alternating with mode 2 checks that each switch updates both values.
    for (const Case& c : {Case{2, true, 24}, Case{1, false, 56}, Case{2, true, 24}, Case{0, false, 56},
                          Case{2, true, 24}, Case{3, false, 56}}) {
        channel.setLinkMode(c.mode);
        EXPECT_EQ(channel.usesReceiver(), c.receiver) << c.mode;
        EXPECT_EQ(channel.chunkSize(), c.chunk) << c.mode;
    }
}

TEST(CommandChannelSettings, TableSizeAcceptsUpTo512)
{
    ScriptedHidBackend backend;
    CommandChannel channel(backend);
    EXPECT_EQ(channel.tableSize(), 512);
    // setTableSize returns 1 when it accepts a size and 0 when it refuses one.
    EXPECT_EQ(channel.setTableSize(312), 1);
    EXPECT_EQ(channel.setTableSize(513), 0);
    // A refused size leaves the previous size in place.
    EXPECT_EQ(channel.tableSize(), 312);
    // 512 is the largest size accepted.
    EXPECT_EQ(channel.setTableSize(512), 1);
    EXPECT_EQ(channel.tableSize(), 512);
}

}  // namespace
}  // namespace norvane

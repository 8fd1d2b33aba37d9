/*
 * Checks the builder functions that turn device operations into 64-byte command packets on a
 * CommandChannel. The tests use a scripted HID backend that records every written packet and can
 * inject faults at a given packet index. Each packet is decoded into a command, length and address
 * frame and compared with the expected chunking. Mode 1, the direct link, uses 56-byte chunks;
 * mode 2, the receiver, uses 24. Other tests check header bytes, checksum, payload order, reads,
 * how failures pass on, address bounds, profile checks, timing and the two locks. Table-driven
 * cases build a fresh backend and channel per case, so recorded packets and faults never carry
 * over.
 */
#include "device/command_builders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <numeric>
#include <thread>
#include <tuple>
#include <vector>

#include "device/command_packet.h"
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

// command, length, address of one packet
using Frame = std::tuple<int, int, int>;

std::vector<Frame> framesOf(const std::vector<Packet>& packets)
{
    std::vector<Frame> frames;
    for (const Packet& p : packets) frames.emplace_back(p[3], p[4], p[5] | p[6] << 8);
    return frames;
}

std::vector<Frame> chunks(int command, int total, int chunk, int base = 0)
{
    std::vector<Frame> frames;
    // The last chunk takes whatever is left. For example, chunks(0x09, 312, 56) gives five 56-byte
    // frames at 0 to 224 and a final 32-byte frame at 280.
    for (int offset = 0; offset < total; offset += chunk) frames.emplace_back(command, std::min(chunk, total - offset), base + offset);
    return frames;
}

std::vector<uint8_t> pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    // Byte i is i * 7 + 3 mod 256, so every position carries a distinct, checkable value over any
    // short run.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

KeyTable keyTableOf(const std::vector<uint8_t>& bytes)
{
    KeyTable table;
    // bytes must not be longer than table.bytes, since std::copy writes past the array without a
    // check.
    std::copy(bytes.begin(), bytes.end(), table.bytes.begin());
    return table;
}

class CommandBuildersTest : public ::testing::Test {
protected:
    // An ASSERT inside a helper ends only the helper; the calling test goes on running.
    void open(int mode) { ASSERT_TRUE(ScriptedHidBackend::openChannel(channel, mode)); }

    ScriptedHidBackend backend;
    // Declared after backend, so the backend exists before the channel that refers to it is built.
    CommandChannel channel{backend};
};

// Which packets each builder sends, per link.
TEST(CommandBuilderFrames, ChunkingAndAddresses)
{
    struct Case {
        const char* name;
        int mode;
        std::function<int(CommandChannel&)> send;
        std::vector<Frame> frames;
    };
    // A const empty table serves all the key table writes; only the frames are under test here.
    const KeyTable table{};
    const std::vector<uint8_t> thirty(30), sixty(60), block(33);
    std::vector<uint8_t> out(30);
    DeviceInfoBlock info;
    KeyTable keys;
    LedTable leds;
    const Case cases[] = {
        {"BeginConfig", kDirect, [](CommandChannel& c) { return BeginConfig(c); }, {{0x01, 0, 0}}},
        {"EndConfig", kReceiver, [](CommandChannel& c) { return EndConfig(c); }, {{0x02, 0, 0}}},
        {"HostLightingOn", kDirect, [](CommandChannel& c) { return HostLightingOn(c); }, {{0x1C, 0, 0}}},
        {"device info through the receiver", kReceiver, [&](CommandChannel& c) { return ReadDeviceInfo(c, info); }, {{0x03, 24, 0}, {0x03, 10, 24}}},
        {"device info direct", kDirect, [&](CommandChannel& c) { return ReadDeviceInfo(c, info); }, {{0x03, 34, 0}}},
        {"key table direct", kDirect, [&](CommandChannel& c) { return WriteKeyTable(c, table, 0); }, chunks(0x09, 312, 56)},
        {"key table through the receiver", kReceiver, [&](CommandChannel& c) { return WriteKeyTable(c, table, 0); }, chunks(0x09, 312, 24)},
        {"second key table", kDirect, [&](CommandChannel& c) { return WriteSecondKeyTable(c, table, 0); }, chunks(0x27, 312, 56)},
        {"read key table", kReceiver, [&](CommandChannel& c) { return ReadKeyTable(c, keys); }, chunks(0x07, 312, 24)},
        {"LED table: table size / 3", kDirect, [&](CommandChannel& c) { return ReadLedTable(c, leds); }, {{0x1B, 56, 0}, {0x1B, 48, 56}}},
        {"settings block of profile 1", kReceiver, [&](CommandChannel& c) { return WriteSettingsBlock(c, block, 33); }, {{0x06, 24, 33}, {0x06, 9, 57}}},
        {"read settings", kDirect, [&](CommandChannel& c) { return ReadSettingsBlock(c, std::span(out).first(1), 0); }, {{0x05, 1, 0}}},
        {"custom colours of group 2", kReceiver, [&](CommandChannel& c) { return ReadCustomColours(c, out, 2); }, {{0x0A, 24, 1024}, {0x0A, 6, 1048}}},
        {"write custom colours", kDirect, [&](CommandChannel& c) { return WriteCustomColours(c, thirty, 1); }, {{0x0B, 30, 512}}},
        {"light frame", kReceiver, [&](CommandChannel& c) { return StreamLightFrame(c, sixty); }, chunks(0x12, 60, 24)},
        {"macro image", kReceiver, [&](CommandChannel& c) { return WriteMacroImage(c, sixty); }, chunks(0x15, 60, 24)},
        {"unlocked macro image: 56 on any link", kReceiver, [&](CommandChannel& c) { return WriteMacroImageUnlocked(c, sixty); }, {{0x17, 56, 0}, {0x17, 4, 56}}},
        {"status", kReceiver, [&](CommandChannel& c) { return ReadStatus(c, std::span(out).first(6), 0); }, {{0x1A, 6, 0}}},
        {"status of more than one packet", kDirect, [&](CommandChannel& c) {
             std::vector<uint8_t> big(80);
             return ReadStatus(c, big, 4);
         }, {{0x1A, 56, 4}}},
        {"link query", kReceiver, [](CommandChannel& c) { return QueryReceiverLink(c) ? 1 : 0; }, {{0xAA, 0, 0}}},
    };
    for (const Case& c : cases) {
        ScriptedHidBackend backend;
        CommandChannel channel(backend);
        ASSERT_TRUE(ScriptedHidBackend::openChannel(channel, c.mode));
        // A 312-byte table for every case; the key and LED table frames above are derived from it.
        channel.setTableSize(312);
        // A 0xFF link byte makes the link query report the keyboard reachable.
        backend.setReadData(0xAA, {0xFF});
        EXPECT_EQ(c.send(channel), kCommandOk) << c.name;
        const auto written = backend.written();
        EXPECT_EQ(framesOf(written), c.frames) << c.name;
        for (const Packet& p : written) {
            // Each packet starts with 0x04 and has a zero byte 7, whatever the command.
            EXPECT_EQ(p[0], 0x04) << c.name;
            EXPECT_EQ(p[7], 0x00) << c.name;
            // The checksum is the low 16 bits of the sum of bytes 3 to 63, stored little-endian in
            // bytes 1 and 2.
            EXPECT_EQ(p[1] | p[2] << 8, std::accumulate(p.begin() + 3, p.end(), 0) & 0xFFFF) << c.name;
        }
    }
}

TEST_F(CommandBuildersTest, WrittenPayloadsCarryTheDataInOrder)
{
    open(kDirect);
    channel.setTableSize(312);
    const std::vector<uint8_t> bytes = pattern(312);
    // The table holds 512 patterned bytes, but only the first 312 (the table size) may be sent.
    ASSERT_EQ(WriteKeyTable(channel, keyTableOf(pattern(512)), 0), kCommandOk);

    std::vector<uint8_t> sent;
    for (const Packet& p : backend.written()) {
        // Takes exactly byte 4's count of payload bytes from each packet, starting at byte 8.
        sent.insert(sent.end(), p.begin() + 8, p.begin() + 8 + p[4]);
        EXPECT_TRUE(std::all_of(p.begin() + 8 + p[4], p.end(), [](uint8_t b) { return b == 0; })) << "zero beyond the length";
    }
    EXPECT_EQ(sent, bytes);
}

TEST_F(CommandBuildersTest, ReadsPlaceEachPacketAtItsOffsetAndNoFurther)
{
    open(kReceiver);
    channel.setTableSize(312);
    // The backend can serve 600 bytes, but the read must stop at the 312-byte table size and leave
    // the rest zero.
    backend.setReadData(0x07, pattern(600));
    backend.setReadData(0x03, pattern(34));
    KeyTable table;
    ASSERT_EQ(ReadKeyTable(channel, table), kCommandOk);
    const std::vector<uint8_t> expected = pattern(312);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), table.bytes.begin()));
    EXPECT_TRUE(std::all_of(table.bytes.begin() + 312, table.bytes.end(), [](uint8_t b) { return b == 0; }));

    DeviceInfoBlock info;
    ASSERT_EQ(ReadDeviceInfo(channel, info), kCommandOk);
    const std::vector<uint8_t> infoBytes = pattern(34);
    EXPECT_TRUE(std::equal(infoBytes.begin(), infoBytes.end(), info.bytes.begin()));
}

// A failing packet ends the builder with its result; nothing after it is sent.
TEST(CommandBuilderFailures, FirstFailingPacketEndsTheBuilder)
{
    struct Case {
        const char* name;
        int mode;
        PacketFault fault;
        int result;
        size_t packetsWritten;
    };
    const Case cases[] = {
        {"status 0xFE", kDirect, {Kind::Status, 0xFE}, kCommandDeviceRejected, 2},
        {"status 0xFF", kReceiver, {Kind::Status, 0xFF}, kCommandDeviceFailed, 2},
        {"other status is no error", kDirect, {Kind::Status, 0x01}, kCommandOk, 3},
        {"receiver lost the keyboard", kReceiver, {Kind::UnreachableFirst, 0}, kCommandReceiverUnreachable, 2},
        {"unplugged before the write", kDirect, {Kind::VanishOnWrite, 0}, kCommandWriteFailed, 1},
        {"unplugged before the reply", kDirect, {Kind::VanishBeforeReply, 0}, kCommandNoReply, 2},
    };
    for (const Case& c : cases) {
        ScriptedHidBackend backend;
        CommandChannel channel(backend);
        ASSERT_TRUE(ScriptedHidBackend::openChannel(channel, c.mode));
        // Three packets on either link.
        channel.setTableSize(c.mode == kDirect ? 150 : 72);
        // The fault hits the second packet. A failure there leaves two packets recorded, except
        // that a failed write records only the first.
        backend.inject(1, c.fault);
        EXPECT_EQ(WriteKeyTable(channel, KeyTable{}, 0), c.result) << c.name;
        EXPECT_EQ(backend.written().size(), c.packetsWritten) << c.name;
    }
}

TEST_F(CommandBuildersTest, ReadRejectedByTheDeviceCopiesNothing)
{
    open(kDirect);
    backend.setReadData(0x03, std::vector<uint8_t>(34, 0x11));
    // The reply to the first packet carries a rejecting status, so the patterned 0x11 bytes must
    // never reach info.
    backend.inject(0, {Kind::Status, 0xFE});
    DeviceInfoBlock info;
    EXPECT_EQ(ReadDeviceInfo(channel, info), kCommandDeviceRejected);
    EXPECT_EQ(info.bytes, DeviceInfoBlock{}.bytes);
}

// Group × 512 past the 16-bit addresses would wrap round onto group 0: such a transfer sends nothing.
TEST_F(CommandBuildersTest, CustomColoursStayWithinTheAddresses)
{
    open(kDirect);
    std::vector<uint8_t> table(312);
    const std::vector<uint8_t> lastGroupWhole(kCustomColourGroupStride);
    // 128 * 512 = 65536 no longer fits in 16 bits, so the read is refused before anything is sent.
    EXPECT_EQ(ReadCustomColours(channel, table, 128), kCommandWriteFailed);
    EXPECT_EQ(WriteCustomColours(channel, table, 255), kCommandWriteFailed);
    // Group 127 starts at 65024; 513 bytes would end at 65537, one past the last address.
    EXPECT_EQ(WriteCustomColours(channel, std::vector<uint8_t>(kCustomColourGroupStride + 1), 127), kCommandWriteFailed);
    EXPECT_TRUE(backend.written().empty());

    EXPECT_EQ(WriteCustomColours(channel, lastGroupWhole, 127), kCommandOk);
    // Exactly 512 bytes at 65024 reach 0x10000 with no spare. They go as nine 56-byte chunks and a
    // final 8 bytes at 65024 + 504 = 0xFFF8.
    EXPECT_EQ(framesOf(backend.written()).back(), Frame(0x0B, 8, 0xFFF8));
}

TEST_F(CommandBuildersTest, KeyTablesOnlyForProfileZero)
{
    open(kDirect);
    // Both a positive and a negative profile are refused, and neither sends a packet.
    EXPECT_EQ(WriteKeyTable(channel, KeyTable{}, 1), kCommandWrongProfile);
    EXPECT_EQ(WriteSecondKeyTable(channel, KeyTable{}, -1), kCommandWrongProfile);
    EXPECT_TRUE(backend.written().empty());
}

TEST_F(CommandBuildersTest, ClosedChannelSendsNothing)
{
    // channel was never opened, so every builder must return kCommandNoReply without writing.
    DeviceInfoBlock info;
    EXPECT_EQ(ReadDeviceInfo(channel, info), kCommandNoReply);
    EXPECT_EQ(BeginConfig(channel), kCommandNoReply);
    EXPECT_TRUE(backend.written().empty());
}

TEST(CommandBuilderLinkQuery, ReachableOnlyOnAClearAnswer)
{
    struct Case {
        const char* name;
        int mode;
        uint8_t linkByte;
        PacketFault fault;
        bool reachable;
        size_t packets;
    };
    const Case cases[] = {
        {"direct link: no traffic", kDirect, 0x00, {}, true, 0},
        {"receiver reports the keyboard", kReceiver, 0xFF, {}, true, 1},
        {"receiver reports no keyboard", kReceiver, 0x01, {}, false, 1},
        {"status 0xFE", kReceiver, 0xFF, {Kind::Status, 0xFE}, false, 1},
        {"status 0xFF", kReceiver, 0xFF, {Kind::Status, 0xFF}, false, 1},
        {"receiver unplugged", kReceiver, 0xFF, {Kind::VanishOnWrite, 0}, false, 0},
    };
    for (const Case& c : cases) {
        ScriptedHidBackend backend;
        CommandChannel channel(backend);
        ASSERT_TRUE(ScriptedHidBackend::openChannel(channel, c.mode));
        backend.setReadData(0xAA, {c.linkByte});
        backend.inject(0, c.fault);
        EXPECT_EQ(QueryReceiverLink(channel), c.reachable) << c.name;
        EXPECT_EQ(backend.written().size(), c.packets) << c.name;
    }
}

TEST_F(CommandBuildersTest, EndConfigPausesBeforeSending)
{
    open(kDirect);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(EndConfig(channel, 7), kCommandOk);
    // Only a lower bound is checked, so a slow machine cannot make this fail.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10));
}

TEST_F(CommandBuildersTest, LightFrameIsQuietAndGivesWayToOtherTraffic)
{
    open(kDirect);
    const std::vector<uint8_t> frame(100, 0x40);
    DebugLogCapture log;
    ASSERT_EQ(StreamLightFrame(channel, frame), kCommandOk);
    // 100 bytes on the direct link goes as 56 + 44. Streaming is quiet, so the log stays empty.
    EXPECT_EQ(framesOf(backend.written()), chunks(0x12, 100, 56));
    EXPECT_TRUE(log.lines().empty());

    // A frame arriving while a configuration command is under way is dropped, packet by packet.
    int streamed = -1;
    // The hook runs while BeginConfig's packet is being written, so the light frame arrives with a
    // configuration command under way.
    backend.duringNextWrite([&] { streamed = StreamLightFrame(channel, frame); });
    EXPECT_EQ(BeginConfig(channel), kCommandOk);
    // Dropping the frame still counts as success for the caller.
    EXPECT_EQ(streamed, kCommandOk);
    EXPECT_EQ(std::get<0>(framesOf(backend.written()).back()), 0x01);
    // Two packets from the first frame plus BeginConfig's one; neither packet of the dropped frame
    // is written.
    EXPECT_EQ(backend.written().size(), 3u);
    const auto lines = log.lines();
    // One log line per dropped packet, which is two for the 56 + 44 split.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "放弃灯光数据"), 2);
}

TEST_F(CommandBuildersTest, LightFrameFailurePassesOn)
{
    open(kReceiver);
    backend.inject(0, {Kind::Status, 0xFE});
    EXPECT_EQ(StreamLightFrame(channel, std::vector<uint8_t>(60)), kCommandDeviceRejected);
    // The first of the three 24-byte packets is rejected, so only one is written.
    EXPECT_EQ(backend.written().size(), 1u);
}

// With one builder lock held elsewhere, the commands that take it wait and the others go ahead.
TEST(CommandBuilderLocks, EachCommandTakesItsOwnLock)
{
    enum class Lock { Command, Lighting, None };
    struct Case {
        const char* name;
        Lock lock;
        std::function<int(CommandChannel&)> send;
    };
    const std::vector<uint8_t> data(30);
    const Case cases[] = {
        {"BeginConfig", Lock::Command, [](CommandChannel& c) { return BeginConfig(c); }},
        {"ReadStatus", Lock::Command, [](CommandChannel& c) {
             std::array<uint8_t, 6> record{};
             return ReadStatus(c, record, 0);
         }},
        {"WriteCustomColours", Lock::Lighting, [&](CommandChannel& c) { return WriteCustomColours(c, data, 0); }},
        {"StreamLightFrame", Lock::Lighting, [&](CommandChannel& c) { return StreamLightFrame(c, data); }},
        {"WriteMacroImageUnlocked", Lock::None, [&](CommandChannel& c) { return WriteMacroImageUnlocked(c, data); }},
    };
    for (Lock held : {Lock::Command, Lock::Lighting}) {
        for (const Case& c : cases) {
            ScriptedHidBackend backend;
            CommandChannel channel(backend);
            ASSERT_TRUE(ScriptedHidBackend::openChannel(channel, kDirect));
            // The holder thread takes one of the channel's two recursive mutexes from outside the
            // builder under test.
            std::recursive_mutex& mutex = held == Lock::Command ? channel.commandLock() : channel.lightingLock();
            std::promise<void> locked, release;
            std::thread holder([&] {
                std::lock_guard lock(mutex);
                locked.set_value();
                release.get_future().wait();
            });
            // Waits until the holder owns the lock, so the command cannot slip in before it.
            locked.get_future().wait();
            auto sent = std::async(std::launch::async, [&] { return c.send(channel); });
            if (c.lock == held) {
                // A command needing the held lock must still be waiting after 100 ms. Releasing
                // afterwards lets it finish, which sent.get() below needs in order to return.
                EXPECT_EQ(sent.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout) << c.name;
                release.set_value();
            } else {
                // Commands using the other lock, or none, must finish while the lock is still
                // held.
                EXPECT_EQ(sent.wait_for(std::chrono::seconds(5)), std::future_status::ready) << c.name;
                release.set_value();
            }
            EXPECT_EQ(sent.get(), kCommandOk) << c.name;
            // Joining before the iteration ends keeps the promises and mutex reference alive for
            // the whole of the holder's run.
            holder.join();
        }
    }
}

}  // namespace
}  // namespace norvane

/*
 * Drives SimulatedKeyboard through the HidConnection calls the program makes: enumerate paths,
 * open a collection, write a command report, poll the read descriptor and read the reply. The
 * helpers below wrap these steps. The tests cover plugging links, command and event collections,
 * memory shared across links, injected faults, latency, the packet trace, and unplugging while
 * other threads transfer.
 */
#include "sim/simulated_keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <poll.h>
#include <thread>

#include "command_request.h"
#include "sim/firmware.h"
#include "sim/keyboard_interfaces.h"
#include "sim/packet_trace.h"

namespace norvane::sim {
namespace {

using namespace std::chrono_literals;
using IoStatus = HidConnection::IoStatus;

std::vector<std::string> enumerate(SimulatedKeyboard& keyboard)
{
    std::vector<std::string> paths;
    auto pass = keyboard.beginEnumeration();
    std::string path;
    // Paths are collected from index 0 until pathAt stops returning Ok, in enumeration order.
    for (uint32_t index = 0; pass->pathAt(index, path) == HidEnumeration::Status::Ok; ++index) paths.push_back(path);
    return paths;
}

std::unique_ptr<HidConnection> openPath(SimulatedKeyboard& keyboard, Link link, uint8_t collection)
{
    HidOpenError error;
    // The error is discarded, so a null pointer is the only sign of failure.
    return keyboard.open(std::string(pathOf(link, collection)), {true, true, false}, error);
}

bool readable(const HidConnection& connection, int timeoutMs)
{
    pollfd entry{connection.readFd(), POLLIN, 0};
    // poll returns 1 when the descriptor turns readable in time, while a timeout or an error
    // counts as not readable; a timeout of 0 makes this a check that does not wait.
    return ::poll(&entry, 1, timeoutMs) == 1;
}

// Waits for one report the way HidDevice does: poll the read descriptor, then read.
std::optional<CommandReport> receive(HidConnection& connection, int timeoutMs = 1000)
{
    CommandReport report{};
    size_t transferred = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // Each poll waits at most 10 ms, so the deadline is checked often.
        if (!readable(connection, 10)) continue;
        IoStatus status = connection.read(report.data(), report.size(), transferred);
        // On WouldBlock the loop polls again, while Failed ends the wait at once.
        if (status == IoStatus::Done) return report;
        if (status == IoStatus::Failed) return std::nullopt;
    }
    return std::nullopt;
}

bool send(HidConnection& connection, const CommandReport& packet)
{
    size_t transferred = 0;
    // A short write counts as a failure, as does any status other than Done.
    return connection.write(packet.data(), packet.size(), transferred) == IoStatus::Done && transferred == packet.size();
}

class SimulatedKeyboardTest : public testing::Test {
protected:
    // Each test gets a fresh keyboard with no link plugged.
    SimulatedKeyboard keyboard;
};

TEST_F(SimulatedKeyboardTest, PresentsThePathsOfWhatIsPlugged)
{
    const std::string wiredCommand(pathOf(Link::Wired, kCommandCollection));
    const std::string receiverCommand(pathOf(Link::Receiver, kCommandCollection));
    EXPECT_TRUE(enumerate(keyboard).empty());

    keyboard.plug(Link::Wired);
    auto paths = enumerate(keyboard);
    // The wired link presents five paths; plugging the receiver adds its five after them.
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[0], "sim:/keyboard/if0#vid_320f&pid_5055&mi_00");
    EXPECT_EQ(paths[4], "sim:/keyboard/if1#vid_320f&pid_5055&mi_01&col04");
    // probe is true for the wired command path and false for the receiver's, which is not plugged
    // yet.
    EXPECT_TRUE(keyboard.probe(wiredCommand));
    EXPECT_FALSE(keyboard.probe(receiverCommand));

    keyboard.plug(Link::Receiver);
    paths = enumerate(keyboard);
    ASSERT_EQ(paths.size(), 10u);
    EXPECT_EQ(paths[9], "sim:/receiver/if1#vid_320f&pid_50ec&mi_01&col04");

    keyboard.unplug(Link::Wired);
    paths = enumerate(keyboard);
    EXPECT_EQ(paths.size(), 5u);
    // After the wired link is unplugged, only the receiver's five paths remain, and none carries
    // the wired product id.
    EXPECT_TRUE(std::none_of(paths.begin(), paths.end(), [](const std::string& p) { return p.find("pid_5055") != std::string::npos; }));
    HidOpenError error = HidOpenError::None;
    EXPECT_EQ(keyboard.open(wiredCommand, {true, true, false}, error), nullptr);
    EXPECT_EQ(error, HidOpenError::NotFound);
    // A path naming an interface that does not exist is refused as well.
    EXPECT_EQ(keyboard.open("sim:/keyboard/if9#vid_320f", {true, true, false}, error), nullptr);
}

TEST_F(SimulatedKeyboardTest, ConnectionsCarryAttributesAndTheNodesDescriptor)
{
    keyboard.plug(Link::Wired);
    keyboard.plug(Link::Receiver);
    auto command = openPath(keyboard, Link::Wired, kCommandCollection);
    auto receiver = openPath(keyboard, Link::Receiver, kEventCollection);
    auto boot = openPath(keyboard, Link::Wired, 0);
    ASSERT_TRUE(command && receiver && boot);
    EXPECT_EQ(command->attributes().productId, 0x5055);
    EXPECT_EQ(receiver->attributes().productId, 0x50EC);
    EXPECT_EQ(receiver->attributes().vendorId, 0x320F);
    // The command and event collections share one descriptor object, and collection 0 has its own.
    EXPECT_EQ(&command->reportDescriptor(), &receiver->reportDescriptor());
    EXPECT_NE(&command->reportDescriptor(), &boot->reportDescriptor());
    // Commands go to the vendor collection only.
    EXPECT_FALSE(send(*receiver, request(0x01)));
    EXPECT_FALSE(send(*boot, request(0x01)));
}

TEST_F(SimulatedKeyboardTest, AnswersACommandAndKeepsStateAcrossLinks)
{
    keyboard.plug(Link::Wired);
    keyboard.plug(Link::Receiver);
    auto wired = openPath(keyboard, Link::Wired, kCommandCollection);
    auto receiver = openPath(keyboard, Link::Receiver, kCommandCollection);
    EXPECT_FALSE(readable(*wired, 0));

    // A write through the wired link and a read through the receiver meet in one memory: the three
    // bytes written at address 6 come back as data bytes 6 and 7 of the read.
    ASSERT_TRUE(send(*wired, request(0x06, 3, 6, {0x70, 0x02, 0x00})));
    auto written = receive(*wired);
    ASSERT_TRUE(written);
    EXPECT_EQ((*written)[3], 0x06);
    EXPECT_EQ((*written)[7], kStatusOk);

    ASSERT_TRUE(send(*receiver, request(0x05, 9, 0)));
    auto read = receive(*receiver);
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)[8 + 6], 0x70);
    EXPECT_EQ((*read)[8 + 7], 0x02);
    // The receiver's reply does not appear on the wired connection.
    EXPECT_FALSE(readable(*wired, 0));
}

TEST_F(SimulatedKeyboardTest, ReceiverAnswersAaWhileTheKeyboardIsUnreachable)
{
    keyboard.plug(Link::Receiver);
    auto receiver = openPath(keyboard, Link::Receiver, kCommandCollection);

    ASSERT_TRUE(send(*receiver, request(0xAA)));
    auto up = receive(*receiver);
    ASSERT_TRUE(up);
    EXPECT_EQ((*up)[3], 0xAA);
    EXPECT_EQ((*up)[8], kLinkUp);

    keyboard.setKeyboardReachable(false);
    // While the keyboard is unreachable, the receiver answers every command with a 0xAA reply
    // whose byte 8 is 0, and the 0x09 write never reaches memory.
    for (uint8_t command : {uint8_t{0x09}, uint8_t{0xAA}}) {
        ASSERT_TRUE(send(*receiver, request(command, 3, 0, {1, 2, 3})));
        auto reply = receive(*receiver);
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)[3], 0xAA);
        EXPECT_EQ((*reply)[8], 0);
    }
    EXPECT_EQ(keyboard.withMemory([](KeyboardMemory& m) { return m.keyTable[0]; }), 0x20);
    // Events cannot reach an unreachable keyboard's receiver either.
    EXPECT_FALSE(keyboard.sendEvent(Link::Receiver, 0x0401));
}

TEST_F(SimulatedKeyboardTest, InjectedFaultsHitTheCountedRequest)
{
    keyboard.plug(Link::Wired);
    auto wired = openPath(keyboard, Link::Wired, kCommandCollection);

    // With counts 1 and 2, the second and third requests are hit, and the first and fourth are
    // answered normally.
    keyboard.injectFault({FaultKind::StatusRejected, 1});
    keyboard.injectFault({FaultKind::StatusFailed, 2});
    const uint8_t expectedStatus[] = {kStatusOk, kStatusRejected, kStatusFailed, kStatusOk};
    for (uint8_t status : expectedStatus) {
        ASSERT_TRUE(send(*wired, request(0x09, 1, 0, {0x99})));
        auto reply = receive(*wired);
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)[7], status);
    }

    keyboard.injectFault({FaultKind::Silence});
    ASSERT_TRUE(send(*wired, request(0x01)));
    // Silence leaves no reply within 20 ms.
    EXPECT_FALSE(readable(*wired, 20));

    // StaleReply sends a reply for some other command before the right one, which still carries
    // the key count at data byte 5.
    keyboard.injectFault({FaultKind::StaleReply});
    ASSERT_TRUE(send(*wired, request(0x03, 34)));
    auto stale = receive(*wired);
    auto right = receive(*wired);
    ASSERT_TRUE(stale && right);
    EXPECT_NE((*stale)[3], 0x03);
    EXPECT_EQ((*right)[3], 0x03);
    EXPECT_EQ((*right)[8 + 5], kKeyCount);
}

TEST_F(SimulatedKeyboardTest, UnplugInTheMiddleOfATransfer)
{
    keyboard.plug(Link::Wired);
    keyboard.plug(Link::Receiver);
    auto wired = openPath(keyboard, Link::Wired, kCommandCollection);
    auto receiver = openPath(keyboard, Link::Receiver, kCommandCollection);

    // With count 2, the first two packets get replies. The third is written but cut off: the
    // descriptor turns readable, the read fails, and the wired link is gone.
    keyboard.injectFault({FaultKind::Unplug, 2});
    for (int packet = 0; packet < 2; ++packet) {
        ASSERT_TRUE(send(*wired, request(0x09, 1, packet, {0x55})));
        ASSERT_TRUE(receive(*wired));
    }
    EXPECT_TRUE(send(*wired, request(0x09, 1, 2, {0x55})));
    EXPECT_TRUE(readable(*wired, 0));
    CommandReport buffer{};
    size_t transferred = 0;
    EXPECT_EQ(wired->read(buffer.data(), buffer.size(), transferred), IoStatus::Failed);
    EXPECT_FALSE(send(*wired, request(0x01)));
    EXPECT_FALSE(keyboard.isPlugged(Link::Wired));
    // Packets before the unplug stay applied; the one cut off is not.
    EXPECT_EQ(keyboard.withMemory([](KeyboardMemory& m) { return m.keyTable[1]; }), 0x55);
    // Position 2 keeps its factory byte 0x29 because the cut-off packet was never applied.
    EXPECT_EQ(keyboard.withMemory([](KeyboardMemory& m) { return m.keyTable[2]; }), 0x29);

    // The receiver link carries on.
    ASSERT_TRUE(send(*receiver, request(0x01)));
    EXPECT_TRUE(receive(*receiver));
}

TEST_F(SimulatedKeyboardTest, UnplugWakesAWaitingReaderAndPluggingAgainNeedsANewConnection)
{
    keyboard.plug(Link::Wired);
    auto events = openPath(keyboard, Link::Wired, kEventCollection);
    std::atomic<bool> woke = false;
    // The reader may block in poll for up to 5 s, so a quick join shows that the unplug woke it.
    std::thread reader([&] { woke = readable(*events, 5000); });
    std::this_thread::sleep_for(20ms);
    keyboard.unplug(Link::Wired);
    reader.join();
    EXPECT_TRUE(woke);
    CommandReport buffer{};
    size_t transferred = 0;
    EXPECT_EQ(events->read(buffer.data(), buffer.size(), transferred), IoStatus::Failed);

    keyboard.plug(Link::Wired);
    EXPECT_FALSE(keyboard.sendEvent(Link::Receiver, 0x0401));
    EXPECT_TRUE(keyboard.sendEvent(Link::Wired, 0x0401));
    // Plugging again does not revive the old connection, even with an event pending; only a new
    // open receives.
    EXPECT_EQ(events->read(buffer.data(), buffer.size(), transferred), IoStatus::Failed);
    auto fresh = openPath(keyboard, Link::Wired, kEventCollection);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(keyboard.sendEvent(Link::Wired, 0x0402));
    EXPECT_TRUE(receive(*fresh));
}

TEST_F(SimulatedKeyboardTest, EventReportsReachTheConsumerCollectionOfTheirLinkOnly)
{
    keyboard.plug(Link::Wired);
    keyboard.plug(Link::Receiver);
    auto wiredEvents = openPath(keyboard, Link::Wired, kEventCollection);
    auto wiredCommands = openPath(keyboard, Link::Wired, kCommandCollection);
    auto receiverEvents = openPath(keyboard, Link::Receiver, kEventCollection);

    // The event value is sent as a three-byte report with id 3 and the value low byte first:
    // 0x0512 becomes 3, 0x12, 0x05.
    ASSERT_TRUE(keyboard.sendEvent(Link::Wired, 0x0512));
    CommandReport report{};
    size_t transferred = 0;
    ASSERT_TRUE(readable(*wiredEvents, 0));
    ASSERT_EQ(wiredEvents->read(report.data(), report.size(), transferred), IoStatus::Done);
    EXPECT_EQ(transferred, 3u);
    EXPECT_EQ(report[0], 3);
    EXPECT_EQ(report[1], 0x12);
    EXPECT_EQ(report[2], 0x05);
    // The event reaches only the wired event collection, not the command collection or the
    // receiver's.
    EXPECT_FALSE(readable(*wiredCommands, 0));
    EXPECT_FALSE(readable(*receiverEvents, 0));

    ASSERT_TRUE(keyboard.sendEvent(Link::Receiver, 0x1102));
    auto received = receive(*receiverEvents);
    ASSERT_TRUE(received);
    EXPECT_EQ((*received)[1], 0x02);
    EXPECT_EQ((*received)[2], 0x11);
}

TEST_F(SimulatedKeyboardTest, ReplyIsReadableTwoLatenciesAfterTheWrite)
{
    keyboard.plug(Link::Wired);
    auto wired = openPath(keyboard, Link::Wired, kCommandCollection);
    // With 10 ms latency the reply is not there at once, so the read gives WouldBlock. It turns
    // readable after at least two latencies, 20 ms, and 500 ms is a loose upper bound.
    keyboard.setLatency(10ms);

    const auto written = std::chrono::steady_clock::now();
    ASSERT_TRUE(send(*wired, request(0x01)));
    CommandReport buffer{};
    size_t transferred = 0;
    EXPECT_EQ(wired->read(buffer.data(), buffer.size(), transferred), IoStatus::WouldBlock);
    ASSERT_TRUE(readable(*wired, 2000));
    const auto waited = std::chrono::steady_clock::now() - written;
    EXPECT_EQ(wired->read(buffer.data(), buffer.size(), transferred), IoStatus::Done);
    EXPECT_GE(waited, 20ms);
    EXPECT_LT(waited, 500ms);

    // With zero latency the reply is readable at once.
    keyboard.setLatency(0ms);
    ASSERT_TRUE(send(*wired, request(0x01)));
    EXPECT_TRUE(readable(*wired, 0));
}

TEST_F(SimulatedKeyboardTest, TraceRecordsEveryCommandPacket)
{
    keyboard.plug(Link::Receiver);
    auto receiver = openPath(keyboard, Link::Receiver, kCommandCollection);
    const CommandReport ask = request(0x1A, 6);
    ASSERT_TRUE(send(*receiver, ask));
    auto reply = receive(*receiver);
    ASSERT_TRUE(reply);

    // Both directions are traced with their link: the request as sent, then the reply as read.
    auto trace = keyboard.trace();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].direction, Direction::ToKeyboard);
    EXPECT_EQ(trace[0].link, Link::Receiver);
    EXPECT_EQ(trace[0].bytes, ask);
    EXPECT_EQ(trace[1].direction, Direction::FromKeyboard);
    EXPECT_EQ(trace[1].bytes, *reply);

    // Shrinking the capacity to 1 keeps only the newest entry, the reply.
    keyboard.setTraceCapacity(1);
    EXPECT_EQ(keyboard.trace().size(), 1u);
    EXPECT_EQ(keyboard.trace()[0].direction, Direction::FromKeyboard);
    keyboard.clearTrace();
    EXPECT_TRUE(keyboard.trace().empty());
}

// Past its capacity the trace keeps the latest entries, oldest first, however often it wrapped.
TEST(PacketTraceTest, KeepsTheLatestEntriesInOrder)
{
    PacketTrace trace;
    trace.setCapacity(3);
    const auto record = [&](uint8_t first, uint8_t last) {
        for (uint8_t mark = first; mark <= last; ++mark) {
            CommandReport bytes{};
            bytes[1] = mark;
            trace.record(Direction::ToKeyboard, Link::Wired, bytes);
        }
    };
    const auto marks = [&] {
        std::vector<int> found;
        for (const TraceEntry& entry : trace.entries()) found.push_back(entry.bytes[1]);
        return found;
    };
    // Seven records into a capacity of 3 keep marks 5 to 7. Shrinking to 2 drops the oldest,
    // leaving 6 and 7; recording 8 gives 7 and 8; growing to 4 and recording 9 to 11 gives 8 to
    // 11.
    record(1, 7);
    EXPECT_EQ(marks(), (std::vector<int>{5, 6, 7}));
    trace.setCapacity(2);
    EXPECT_EQ(marks(), (std::vector<int>{6, 7}));
    record(8, 8);
    EXPECT_EQ(marks(), (std::vector<int>{7, 8}));
    trace.setCapacity(4);
    record(9, 11);
    EXPECT_EQ(marks(), (std::vector<int>{8, 9, 10, 11}));
}

TEST_F(SimulatedKeyboardTest, TransfersRunWhileAnotherThreadPlugsAndUnplugs)
{
    keyboard.plug(Link::Wired);
    keyboard.plug(Link::Receiver);
    std::atomic<bool> stop = false;
    // Each thread opens a new connection whenever the old one fails. A failed send or a reply
    // missing after 100 ms ends the inner loop, and a null open while the link is unplugged simply
    // retries.
    auto transfer = [&](Link link) {
        while (!stop) {
            auto connection = openPath(keyboard, link, kCommandCollection);
            for (int packet = 0; connection && packet < 20; ++packet) {
                if (!send(*connection, request(0x03, 34))) break;
                auto reply = receive(*connection, 100);
                if (!reply) break;
                // Every reply that does arrive must echo the 0x03 request, even while links come
                // and go.
                EXPECT_EQ((*reply)[3], 0x03);
            }
        }
    };
    std::thread wired(transfer, Link::Wired);
    std::thread receiver(transfer, Link::Receiver);
    // Fifty cycles unplug and replug the wired link on odd cycles and the receiver on even ones, 1
    // ms apart; the wired event is sent whatever the link's state.
    for (int cycle = 0; cycle < 50; ++cycle) {
        keyboard.unplug(cycle % 2 ? Link::Wired : Link::Receiver);
        std::this_thread::sleep_for(1ms);
        keyboard.plug(cycle % 2 ? Link::Wired : Link::Receiver);
        keyboard.sendEvent(Link::Wired, 0x0401);
    }
    stop = true;
    wired.join();
    receiver.join();
}

TEST(SimulatedKeyboardLifetime, AConnectionOutlivingTheKeyboardFails)
{
    std::unique_ptr<HidConnection> connection;
    {
        SimulatedKeyboard keyboard;
        keyboard.plug(Link::Wired);
        connection = openPath(keyboard, Link::Wired, kCommandCollection);
    }
    // Once the keyboard is destroyed, a write fails, and poll reports the descriptor readable, as
    // it does after an unplug.
    EXPECT_FALSE(send(*connection, request(0x01)));
    EXPECT_TRUE(readable(*connection, 0));
}

}  // namespace
}  // namespace norvane::sim

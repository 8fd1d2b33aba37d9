/*
 * Drives HidDevice over FakeHidBackend, whose deviceSide() socket is the device's end: bytes sent
 * on it arrive as input reports, and written reports can be received from it. Opening a path reads
 * its interface and collection tags, attributes and capabilities, and after that reads deliver
 * only reports of the opened collection. Reads and writes wait within their limit and end early,
 * returning 0, on the cancel event, on close or reopen from another thread, or when the device
 * side goes away. A failed open leaves the device closed, with its reason in lastOpenError.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <future>
#include <sys/socket.h>
#include <thread>

#include "device/hid_device.h"
#include "fixtures/fake_hid_backend.h"
#include "sim/rt_c350_descriptors.h"

namespace norvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The tags after '#' carry interface 01 and collection 04; the event path differs only in
// collection 03.
constexpr const char* kCommandPath = "/dev/hidraw1#vid_320f&pid_5055&mi_01&col04";
constexpr const char* kEventPath = "/dev/hidraw1#vid_320f&pid_5055&mi_01&col03";

class HidDeviceTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend.add(kCommandPath, 0x320F, 0x5055, sim::vendorInterfaceDescriptor());
        backend.add(kEventPath, 0x320F, 0x5055, sim::vendorInterfaceDescriptor());
        // The second and third arguments ask for read and write access; an open that asks for
        // neither fails with HidOpenError::Failed.
        ASSERT_EQ(device.openPath(kCommandPath, true, true, true, false), 1);
    }

    void deviceSends(std::vector<uint8_t> report)
    {
        // The socket must take the whole report in one send, so each call delivers exactly one
        // report.
        ASSERT_EQ(::send(backend.deviceSide(), report.data(), report.size(), 0), static_cast<ssize_t>(report.size()));
    }

    static std::vector<uint8_t> commandReport(uint8_t marker)
    {
        std::vector<uint8_t> report(64, 0);
        report[0] = sim::kCommandReportId;
        report[1] = marker;
        return report;
    }

    testing::FakeHidBackend backend;
    HidDevice device{backend};
    std::array<uint8_t, 64> buffer{};
    // Starts at 99 so a test can tell that a failed transfer reset it to 0.
    uint32_t transferred = 99;
};

TEST_F(HidDeviceTransferTest, OpenReadsAttributesCapabilitiesAndPathTags)
{
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(device.path(), kCommandPath);
    EXPECT_EQ(device.attributes().vendorId, 0x320F);
    EXPECT_EQ(device.attributes().productId, 0x5055);
    EXPECT_EQ(device.caps().usagePage, 0xFF1C);
    EXPECT_EQ(device.caps().usage, 0x92);
    EXPECT_EQ(device.caps().inputReportByteLength, 64);
    EXPECT_EQ(device.caps().outputReportByteLength, 64);
    // Interface 1 and collection 4 come from the mi_01 and col04 tags of the path.
    EXPECT_EQ(device.interfaceNumber(), 1u);
    EXPECT_EQ(device.collectionNumber(), 4u);
    EXPECT_EQ(device.lastOpenError(), HidOpenError::None);
}

TEST_F(HidDeviceTransferTest, ReadPassesOnlyReportsOfTheOpenedCollection)
{
    deviceSends({sim::kConsumerReportId, 0x01, 0x04});
    deviceSends({sim::kKeyBitmapReportId, 0x00});
    deviceSends(commandReport(0x5A));

    // The consumer and key bitmap reports belong to other collections and are skipped, so the
    // first read returns the third report.
    ASSERT_EQ(device.readReport(buffer.data(), buffer.size(), &transferred, 1000), 1);
    EXPECT_EQ(transferred, 64u);
    EXPECT_EQ(buffer[0], sim::kCommandReportId);
    EXPECT_EQ(buffer[1], 0x5A);
}

TEST_F(HidDeviceTransferTest, ReadTimesOutWithZero)
{
    deviceSends({sim::kConsumerReportId, 0x01, 0x04});  // another collection's report does not end the wait
    const auto start = Clock::now();
    EXPECT_EQ(device.readReport(buffer.data(), buffer.size(), &transferred, 60), 0);
    const auto elapsed = Clock::now() - start;
    EXPECT_EQ(transferred, 0u);
    // A lower bound of 55 ms against the 60 ms limit allows for timer slack while still showing
    // the read waited.
    EXPECT_GE(elapsed, 55ms);
    EXPECT_LT(elapsed, 1s);
}

TEST_F(HidDeviceTransferTest, SignalledCancelEndsReadAtOnceEvenWithDataWaiting)
{
    deviceSends(commandReport(1));
    // The event is set before the read begins, and the read still returns 0 at once though a
    // report is queued.
    device.cancelEvent().set();
    const auto start = Clock::now();
    EXPECT_EQ(device.readReport(buffer.data(), buffer.size(), &transferred, kInfinite), 0);
    EXPECT_LT(Clock::now() - start, 100ms);
    EXPECT_EQ(transferred, 0u);

    // The cancel was taken by that read; the report is still there for the next one.
    EXPECT_EQ(device.readReport(buffer.data(), buffer.size(), &transferred, 1000), 1);
    EXPECT_EQ(buffer[1], 1);
}

TEST_F(HidDeviceTransferTest, CloseFromAnotherThreadEndsAnUnlimitedRead)
{
    auto reader = std::async(std::launch::async, [&] {
        return device.readReport(buffer.data(), buffer.size(), &transferred, kInfinite);
    });
    // Gives the reader time to block in its unlimited wait before the close.
    std::this_thread::sleep_for(50ms);
    const auto start = Clock::now();
    device.closeDevice();
    ASSERT_EQ(reader.wait_for(1s), std::future_status::ready);
    EXPECT_EQ(reader.get(), 0);
    EXPECT_LT(Clock::now() - start, 500ms);
    EXPECT_FALSE(device.isOpen());

    // A second close on a closed device is allowed, and a transfer afterward returns 0.
    device.closeDevice();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.readReport(buffer.data(), buffer.size(), &transferred, 0), 0);
}

TEST_F(HidDeviceTransferTest, ReopenFromAnotherThreadEndsTheReadOnTheOldInterface)
{
    auto reader = std::async(std::launch::async, [&] {
        return device.readReport(buffer.data(), buffer.size(), &transferred, kInfinite);
    });
    std::this_thread::sleep_for(50ms);
    // Opening another path while a read waits on the old one ends that read with 0; the device is
    // then on collection 3, whose consumer report is 3 bytes long.
    ASSERT_EQ(device.openPath(kEventPath, true, true, true, false), 1);
    ASSERT_EQ(reader.wait_for(1s), std::future_status::ready);
    EXPECT_EQ(reader.get(), 0);

    deviceSends({sim::kConsumerReportId, 0x01, 0x04});
    ASSERT_EQ(device.readReport(buffer.data(), buffer.size(), &transferred, 1000), 1);
    EXPECT_EQ(transferred, 3u);
    EXPECT_EQ(device.collectionNumber(), 3u);
}

TEST_F(HidDeviceTransferTest, WriteDeliversTheReport)
{
    const std::vector<uint8_t> report = commandReport(0x33);
    ASSERT_EQ(device.writeReport(report.data(), report.size(), &transferred, 1000), 1);
    EXPECT_EQ(transferred, 64u);
    std::array<uint8_t, 128> received{};
    // The receive buffer is larger than a report, so 64 shows exactly one 64-byte report arrived.
    EXPECT_EQ(::recv(backend.deviceSide(), received.data(), received.size(), 0), 64);
    EXPECT_EQ(received[1], 0x33);
}

// A node that cannot take a report yet is waited for, within the write's limit and until the
// cancel event; it is written as soon as it has room.
TEST_F(HidDeviceTransferTest, AWriteTheNodeCannotTakeYetWaitsForRoomWithinItsLimit)
{
    const std::vector<uint8_t> report = commandReport(0x44);
    int queued = 0;
    while (queued < 100000 && device.writeReport(report.data(), report.size(), &transferred, 0) == 1) ++queued;
    ASSERT_GT(queued, 0);
    ASSERT_LT(queued, 100000) << "the node never ran out of room";

    auto start = Clock::now();
    EXPECT_EQ(device.writeReport(report.data(), report.size(), &transferred, 100), 0);
    EXPECT_EQ(transferred, 0u);
    // 90 ms against a 100 ms limit shows the write waited for room instead of failing at once.
    EXPECT_GE(Clock::now() - start, 90ms);

    std::thread cancel([this] {
        std::this_thread::sleep_for(50ms);
        device.cancelEvent().set();
    });
    start = Clock::now();
    // Only the cancel event set by the other thread can end this unlimited wait.
    EXPECT_EQ(device.writeReport(report.data(), report.size(), &transferred, kInfinite), 0);
    EXPECT_LT(Clock::now() - start, 1s);
    cancel.join();

    // The device takes the reports waiting for it.
    std::thread reader([this] {
        std::this_thread::sleep_for(50ms);
        std::array<uint8_t, 128> received{};
        while (::recv(backend.deviceSide(), received.data(), received.size(), MSG_DONTWAIT) > 0) {
        }
    });
    start = Clock::now();
    // The reader drains the socket after 50 ms and only then is there room, hence the lower bound
    // of 40 ms.
    EXPECT_EQ(device.writeReport(report.data(), report.size(), &transferred, 2000), 1);
    EXPECT_EQ(transferred, 64u);
    EXPECT_GE(Clock::now() - start, 40ms);
    reader.join();
}

TEST_F(HidDeviceTransferTest, TransfersToAnUnpluggedDeviceReturnZero)
{
    // With the device side closed, a write fails within its 200 ms and an unlimited read returns
    // at once instead of hanging.
    backend.closeDeviceSide();
    const std::vector<uint8_t> report = commandReport(0);
    EXPECT_EQ(device.writeReport(report.data(), report.size(), &transferred, 200), 0);
    EXPECT_EQ(transferred, 0u);
    const auto start = Clock::now();
    EXPECT_EQ(device.readReport(buffer.data(), buffer.size(), &transferred, kInfinite), 0);
    EXPECT_LT(Clock::now() - start, 500ms);
}

TEST_F(HidDeviceTransferTest, TransfersOnAClosedDeviceOrWithoutBufferReturnZero)
{
    // On an open device a null buffer or a zero length returns 0; after close a write returns 0
    // even with a null transferred pointer.
    EXPECT_EQ(device.readReport(nullptr, 64, &transferred, 0), 0);
    EXPECT_EQ(device.writeReport(buffer.data(), 0, &transferred, 0), 0);
    device.closeDevice();
    EXPECT_EQ(device.writeReport(buffer.data(), buffer.size(), nullptr, 0), 0);
    // Closing clears the capabilities and the path, not only the handle.
    EXPECT_EQ(device.caps().inputReportByteLength, 0);
    EXPECT_TRUE(device.path().empty());
}

struct OpenFailureCase {
    const char* name;
    const char* path;
    bool read, write;
    HidOpenError expected;
};

class HidDeviceOpenFailureTest : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(HidDeviceOpenFailureTest, LeavesTheDeviceClosedWithTheReason)
{
    testing::FakeHidBackend backend;
    backend.add("/dev/hidraw1#vid_320f&pid_5055&mi_01&col04", 0x320F, 0x5055, sim::vendorInterfaceDescriptor());
    // The col05 path is registered, yet opening it is expected to fail with Failed, since the tag
    // must name a collection the descriptor has.
    backend.add("/dev/hidraw1#vid_320f&pid_5055&mi_01&col05", 0x320F, 0x5055, sim::vendorInterfaceDescriptor());
    backend.add("/dev/hidraw2#vid_320f&pid_5055&mi_01&col01", 0x320F, 0x5055, {0xA1, 0x01, 0x85, 0x01});
    backend.add("/dev/hidraw3#vid_320f&pid_5055&mi_01&col04", 0x320F, 0x5055, sim::vendorInterfaceDescriptor())
        .openError = HidOpenError::PermissionDenied;
    HidDevice device(backend);
    // The device is open before each failing open, so the checks below show a failed open also
    // closes the old one and clears its caps and input items.
    ASSERT_EQ(device.openPath("/dev/hidraw1#vid_320f&pid_5055&mi_01&col04", true, false, true, false), 1);

    const OpenFailureCase& c = GetParam();
    EXPECT_EQ(device.openPath(c.path, c.read, c.write, true, false), 0);
    EXPECT_EQ(device.lastOpenError(), c.expected);
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.caps().usagePage, 0);
    EXPECT_TRUE(device.inputItems().empty());
}

// Each case is named after its name field, so a failure shows which one ran.
INSTANTIATE_TEST_SUITE_P(
    Cases, HidDeviceOpenFailureTest,
    ::testing::Values(OpenFailureCase{"NoAccessAsked", "/dev/hidraw1#vid_320f&pid_5055&mi_01&col04", false, false, HidOpenError::Failed},
                      OpenFailureCase{"Missing", "/dev/hidraw9#vid_320f&pid_5055&mi_01&col04", true, true, HidOpenError::NotFound},
                      OpenFailureCase{"Denied", "/dev/hidraw3#vid_320f&pid_5055&mi_01&col04", true, true, HidOpenError::PermissionDenied},
                      OpenFailureCase{"NoSuchCollection", "/dev/hidraw1#vid_320f&pid_5055&mi_01&col05", true, true, HidOpenError::Failed},
                      OpenFailureCase{"BrokenDescriptor", "/dev/hidraw2#vid_320f&pid_5055&mi_01&col01", true, true, HidOpenError::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace norvane

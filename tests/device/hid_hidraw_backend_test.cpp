/*
 * Runs HidDevice and the discovery helpers over HidrawBackend, with a fixture sysfs tree and FIFOs
 * as device nodes, so enumeration, open, read, probe and the errno mapping all go through the
 * hidraw code. Each node's report descriptor decides its paths: nodes 1 and 2 give one per
 * collection, and a descriptor that yields no collections gives none. Reads on a node whose
 * reports carry no id put id 0 in front. Deleting a FIFO makes that node vanish for open and
 * probe.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "device/hid_device.h"
#include "device/interface_discovery.h"
#include "device/linux/hidraw_backend.h"
#include "device/linux/hidraw_node_info.h"
#include "fixtures/fixture_node_source.h"
#include "sim/rt_c350_descriptors.h"

namespace norvane {
namespace {

namespace fs = std::filesystem;

// The fixture sysfs tree: the keyboard's interface 0 (hidraw0) and 1 (hidraw1), the receiver's
// interface 1 (hidraw2), a device with a truncated (hidraw3) and a nonsense (hidraw4) report
// descriptor and the headset's interface 3 (hidraw5). The nodes are FIFOs in a temporary folder:
// openable, pollable and writable by the test as the device.
class HidrawBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the name of the created
        // folder.
        char pattern[] = "/tmp/norvane-hidraw-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        devRoot = pattern;
        for (int node = 0; node <= 5; ++node) ASSERT_EQ(::mkfifo(devnode(node).c_str(), 0600), 0);
        // The source reads node facts from the fixture sysfs folder and opens the FIFOs under
        // devRoot.
        auto source = std::make_unique<testing::FixtureNodeSource>(fs::path(NORVANE_TEST_FIXTURES) / "sysfs", devRoot);
        // Keeps a raw pointer before ownership moves into the backend, so tests can list nodes and
        // set listFails later; it is valid only while backend lives.
        nodeSource = source.get();
        backend = std::make_unique<HidrawBackend>(std::move(source));
    }

    // Removes the FIFOs with their folder, so each test starts with fresh nodes.
    void TearDown() override { fs::remove_all(devRoot); }

    std::string devnode(int node) const { return (devRoot / ("hidraw" + std::to_string(node))).string(); }
    std::string path(int node, const std::string& tags) const { return devnode(node) + "#" + tags; }

    void deviceSends(int node, std::vector<uint8_t> bytes)
    {
        // A non-blocking write-only open of a FIFO fails with ENXIO unless a reader has it open,
        // so this is called only after the test has opened the node.
        const int fd = ::open(devnode(node).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }

    fs::path devRoot;
    testing::FixtureNodeSource* nodeSource = nullptr;
    std::unique_ptr<HidrawBackend> backend;
};

TEST_F(HidrawBackendTest, EveryCollectionOfAUsableNodeGetsItsPath)
{
    HidDevice scanner(*backend);
    ASSERT_EQ(scanner.enumeratePaths(), 1);
    std::vector<std::string> paths;
    while (const std::string* next = scanner.nextPath()) paths.push_back(*next);

    // Nodes 3 and 4 give no paths, nodes 1 and 2 give four each, one per collection, and node 5
    // gives one.
    EXPECT_EQ(paths, (std::vector<std::string>{
                         path(0, "vid_320f&pid_5055&mi_00"),
                         path(1, "vid_320f&pid_5055&mi_01&col01"),
                         path(1, "vid_320f&pid_5055&mi_01&col02"),
                         path(1, "vid_320f&pid_5055&mi_01&col03"),
                         path(1, "vid_320f&pid_5055&mi_01&col04"),
                         path(2, "vid_320f&pid_50ec&mi_01&col01"),
                         path(2, "vid_320f&pid_50ec&mi_01&col02"),
                         path(2, "vid_320f&pid_50ec&mi_01&col03"),
                         path(2, "vid_320f&pid_50ec&mi_01&col04"),
                         path(5, "vid_0c76&pid_1630&mi_03"),
                     }));
}

TEST_F(HidrawBackendTest, FixtureDescriptorsAreTheKeyboardsOwn)
{
    std::vector<HidrawNode> nodes;
    ASSERT_TRUE(nodeSource->listNodes(nodes));
    ASSERT_EQ(nodes.size(), 6u);
    const auto keyboard0 = readHidrawNodeInfo(nodes[0]);
    const auto keyboard1 = readHidrawNodeInfo(nodes[1]);
    ASSERT_TRUE(keyboard0 && keyboard1);
    EXPECT_EQ(keyboard0->reportDescriptor, sim::bootKeyboardDescriptor());
    EXPECT_EQ(keyboard1->reportDescriptor, sim::vendorInterfaceDescriptor());
    EXPECT_EQ(keyboard1->interfaceNumber, 1);
    EXPECT_EQ(keyboard1->attributes.versionNumber, 0x0105);

    // A broken descriptor still yields node info, only with no parsed collections, so it gives no
    // paths instead of failing the listing.
    for (size_t broken : {3u, 4u}) {
        const auto info = readHidrawNodeInfo(nodes[broken]);
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->parsed.collections.empty());
        EXPECT_TRUE(hidrawInterfacePaths(nodes[broken], *info).empty());
    }
}

TEST_F(HidrawBackendTest, OpenedCollectionsReportTheirOwnCapabilities)
{
    struct Case {
        int node;
        std::string tags;
        uint16_t vendorId, productId, usagePage, usage, inputLength, outputLength;
        uint32_t interfaceNumber, collectionNumber;
    };
    // Each row gives node, tags, vendor, product, usage page, usage, input and output report
    // lengths, then interface and collection numbers; paths without a col tag have collection 0.
    const Case cases[] = {
        {0, "vid_320f&pid_5055&mi_00", 0x320F, 0x5055, 0x0001, 0x06, 9, 2, 0, 0},
        {1, "vid_320f&pid_5055&mi_01&col01", 0x320F, 0x5055, 0x0001, 0x80, 2, 0, 1, 1},
        {1, "vid_320f&pid_5055&mi_01&col03", 0x320F, 0x5055, 0x000C, 0x01, 3, 0, 1, 3},
        {1, "vid_320f&pid_5055&mi_01&col04", 0x320F, 0x5055, 0xFF1C, 0x92, 64, 64, 1, 4},
        {2, "vid_320f&pid_50ec&mi_01&col04", 0x320F, 0x50EC, 0xFF1C, 0x92, 64, 64, 1, 4},
        {5, "vid_0c76&pid_1630&mi_03", 0x0C76, 0x1630, 0x000C, 0x01, 3, 2, 3, 0},
    };
    HidDevice device(*backend);
    // One HidDevice is reopened for every case, so each open must replace the previous caps and
    // attributes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags);
        ASSERT_EQ(device.openPath(path(c.node, c.tags), true, true, true, false), 1);
        EXPECT_EQ(device.attributes().vendorId, c.vendorId);
        EXPECT_EQ(device.attributes().productId, c.productId);
        EXPECT_EQ(device.caps().usagePage, c.usagePage);
        EXPECT_EQ(device.caps().usage, c.usage);
        EXPECT_EQ(device.caps().inputReportByteLength, c.inputLength);
        EXPECT_EQ(device.caps().outputReportByteLength, c.outputLength);
        EXPECT_EQ(device.interfaceNumber(), c.interfaceNumber);
        EXPECT_EQ(device.collectionNumber(), c.collectionNumber);
    }
}

TEST_F(HidrawBackendTest, EventReportReadFromTheNodeDecodes)
{
    HidDevice events(*backend);
    ASSERT_EQ(events.openPath(path(1, "vid_320f&pid_5055&mi_01&col03"), true, true, true, false), 1);
    // The consumer report is its id plus two bytes, so the read returns 3.
    deviceSends(1, {sim::kConsumerReportId, 0x01, 0x04});

    std::vector<uint8_t> report(events.caps().inputReportByteLength);
    uint32_t transferred = 0;
    ASSERT_EQ(events.readReport(report.data(), report.size(), &transferred, 1000), 1);
    EXPECT_EQ(transferred, 3u);
    EXPECT_EQ(events.unpackInputReport(report.data(), transferred), HIDP_STATUS_SUCCESS);
    ASSERT_FALSE(events.inputItems().empty());
    // Bytes 0x01 and 0x04 decode little-endian to usage 0x0401.
    EXPECT_EQ(events.inputItems()[0].usages[0], 0x0401);
}

TEST_F(HidrawBackendTest, ReportsOfANodeWithoutIdsGainIdZero)
{
    HidDevice headset(*backend);
    ASSERT_EQ(headset.openPath(path(5, "vid_0c76&pid_1630&mi_03"), true, true, true, false), 1);
    // Node 5's reports carry no id, so the two bytes arrive after a leading 0 and the read returns
    // 3.
    deviceSends(5, {0xE9, 0x00});

    uint8_t report[3] = {0xAA, 0xAA, 0xAA};
    uint32_t transferred = 0;
    ASSERT_EQ(headset.readReport(report, sizeof report, &transferred, 1000), 1);
    EXPECT_EQ(transferred, 3u);
    // The 0xAA fill shows byte 0 was written as 0, not left as it was.
    EXPECT_EQ(report[0], 0);
    EXPECT_EQ(report[1], 0xE9);
    EXPECT_EQ(headset.unpackInputReport(report, transferred), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(headset.inputItems()[0].usages[0], 0xE9);
}

TEST_F(HidrawBackendTest, BadDescriptorsAndMissingNodesFailToOpen)
{
    HidDevice device(*backend);
    // Nodes 3 and 4 have unusable descriptors and fail with Failed, while node 9 has no fixture
    // and gives NotFound.
    EXPECT_EQ(device.openPath(path(3, "vid_1234&pid_5678&mi_00"), true, true, true, false), 0);
    EXPECT_EQ(device.lastOpenError(), HidOpenError::Failed);
    EXPECT_EQ(device.openPath(path(4, "vid_1234&pid_5678&mi_01"), true, true, true, false), 0);
    EXPECT_EQ(device.lastOpenError(), HidOpenError::Failed);
    EXPECT_EQ(device.openPath(path(9, "vid_320f&pid_5055&mi_01&col04"), true, true, true, false), 0);
    EXPECT_EQ(device.lastOpenError(), HidOpenError::NotFound);

    // Deleting the FIFO makes an open of a node the fixture still lists give NotFound.
    fs::remove(devnode(1));
    EXPECT_EQ(device.openPath(path(1, "vid_320f&pid_5055&mi_01&col04"), true, true, true, false), 0);
    EXPECT_EQ(device.lastOpenError(), HidOpenError::NotFound);
    EXPECT_FALSE(device.isOpen());
}

TEST_F(HidrawBackendTest, DiscoveryAndProbeFollowTheNodes)
{
    HidDevice scanner(*backend);
    const SupportedInterfaceTable& table = supportedInterfaceTable();
    std::vector<InterfaceSlot> slots(table.begin(), table.end());

    // Slots are copied from the supported table so discovery can mark them; arrived holds the
    // indexes of the slots that matched.
    const InterfaceDiscoveryResult result = discoverInterfaces(scanner, slots);
    EXPECT_EQ(result.arrived, (std::vector<size_t>{1, 0, 3, 2, 10}));
    EXPECT_TRUE(result.deniedPaths.empty());

    // With every node present the probe reports nothing; deleting hidraw2 makes it report slots 2
    // and 3.
    EXPECT_TRUE(probeConnectedInterfaces(*backend, slots).empty());
    fs::remove(devnode(2));
    EXPECT_EQ(probeConnectedInterfaces(*backend, slots), (std::vector<size_t>{2, 3}));

    // When node listing fails, discovery reports that enumeration did not happen.
    nodeSource->listFails = true;
    EXPECT_FALSE(discoverInterfaces(scanner, slots).enumerated);
}

TEST(HidrawOpenErrorTest, ErrnoReadsAsTheReasonTheUserCanActOn)
{
    // Access errors map to PermissionDenied and errors for a missing or gone node to NotFound,
    // while EIO maps to Failed.
    const std::pair<int, HidOpenError> cases[] = {
        {EACCES, HidOpenError::PermissionDenied}, {EPERM, HidOpenError::PermissionDenied},
        {ENOENT, HidOpenError::NotFound},         {ENODEV, HidOpenError::NotFound},
        {ENXIO, HidOpenError::NotFound},          {EIO, HidOpenError::Failed},
    };
    for (const auto& [error, expected] : cases) EXPECT_EQ(openErrorFromErrno(error), expected) << error;
}

}  // namespace
}  // namespace norvane

/*
 * Tests interface discovery against a fake HID backend. Slots are copied from
 * supportedInterfaceTable. discoverInterfaces walks the backend's paths through a HidDevice and
 * opens only candidates whose path tags name a free slot. It then checks each opened candidate's
 * attributes and collection before marking the slot connected with its path and reporting the slot
 * index through the optional callback. The result tells whether enumeration ran, which slots
 * arrived and which paths were denied. probeConnectedInterfaces frees the slots whose interface is
 * no longer present, so a later pass can fill them again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "device/interface_discovery.h"
#include "fixtures/fake_hid_backend.h"
#include "sim/rt_c350_descriptors.h"

namespace norvane {
namespace {

constexpr const char* kKeyboardCommand = "/dev/hidraw1#vid_320f&pid_5055&mi_01&col04";
constexpr const char* kKeyboardEvent = "/dev/hidraw1#vid_320f&pid_5055&mi_01&col03";

// A copy lets each test change connected and path without touching the shared table.
std::vector<InterfaceSlot> tableCopy()
{
    const SupportedInterfaceTable& table = supportedInterfaceTable();
    return {table.begin(), table.end()};
}

// A single-collection vendor interface, as some of the maker's devices have.
std::vector<uint8_t> consumerOnlyDescriptor()
{
    // A consumer-only collection like collection 3, with no report id.
    return {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x03, 0x19, 0x00,
            0x2A, 0xFF, 0x03, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0};
}

TEST(InterfaceTableTest, PartnersPointAtEachOther)
{
    const SupportedInterfaceTable& table = supportedInterfaceTable();
    for (size_t row = 0; row < table.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(table[row].connected);
        EXPECT_TRUE(table[row].path.empty());
        // Partner rows point at each other and share role and collection number, so the same role
        // is found on both products.
        if (!table[row].hasPartner) continue;
        const InterfaceSlot& partner = table.at(table[row].partnerRow);
        EXPECT_EQ(partner.partnerRow, row);
        EXPECT_EQ(partner.role, table[row].role);
        EXPECT_EQ(partner.collectionNumber, table[row].collectionNumber);
    }
    // Row 10 has collection 0, the row that a path without a col tag can match.
    EXPECT_EQ(table[10].kind, DeviceKind::Headset);
    EXPECT_EQ(table[10].collectionNumber, 0);
}

TEST(InterfaceDiscoveryTest, KeyboardAndReceiverInterfacesArriveInPathOrder)
{
    testing::FakeHidBackend backend;
    // The boot keyboard path carries no col tag.
    backend.add("/dev/hidraw0#vid_320f&pid_5055&mi_00", 0x320F, 0x5055, sim::bootKeyboardDescriptor());
    for (int collection = 1; collection <= 4; ++collection) {
        backend.add("/dev/hidraw1#vid_320f&pid_5055&mi_01&col0" + std::to_string(collection), 0x320F, 0x5055,
                    sim::vendorInterfaceDescriptor());
        backend.add("/dev/hidraw2#vid_320f&pid_50ec&mi_01&col0" + std::to_string(collection), 0x320F, 0x50EC,
                    sim::vendorInterfaceDescriptor());
    }
    HidDevice scanner(backend);
    std::vector<InterfaceSlot> slots = tableCopy();
    std::vector<size_t> reported;
    std::vector<bool> connectedWhenReported;

    // The callback runs after the slot is marked connected and after the scanner has closed the
    // candidate; the lambda checks both.
    const InterfaceDiscoveryResult result = discoverInterfaces(scanner, slots, [&](size_t index) {
        reported.push_back(index);
        connectedWhenReported.push_back(slots[index].connected);
        EXPECT_FALSE(scanner.isOpen());
    });

    EXPECT_TRUE(result.enumerated);
    // Arrivals follow path order, not slot order: hidraw1 col03, hidraw2 col03, hidraw1 col04,
    // hidraw2 col04 fill slots 1, 3, 0 and 2.
    EXPECT_EQ(result.arrived, (std::vector<size_t>{1, 3, 0, 2}));
    EXPECT_EQ(reported, result.arrived);
    EXPECT_EQ(connectedWhenReported, std::vector<bool>(4, true));
    EXPECT_EQ(slots[0].path, kKeyboardCommand);
    EXPECT_EQ(slots[3].path, "/dev/hidraw2#vid_320f&pid_50ec&mi_01&col03");
    // Only candidates whose path text names a slot were opened.
    EXPECT_EQ(backend.openedPaths.size(), 4u);
    EXPECT_FALSE(scanner.isOpen());
    // The pass runs the enumeration to its end.
    EXPECT_EQ(scanner.nextPath(), nullptr);

    // A second pass finds nothing new and opens nothing.
    backend.openedPaths.clear();
    // Connected slots are no longer free, so no path names a free slot and nothing is opened.
    EXPECT_TRUE(discoverInterfaces(scanner, slots).arrived.empty());
    EXPECT_TRUE(backend.openedPaths.empty());
}

TEST(InterfaceDiscoveryTest, InterfaceThatAnswersDifferentlyFromItsPathIsNeverConnected)
{
    testing::FakeHidBackend backend;
    // The boot keyboard: path and attributes fit the row below, usage page and usage do not.
    backend.add("/dev/hidraw0#vid_320f&pid_5055&mi_00", 0x320F, 0x5055, sim::bootKeyboardDescriptor());
    // The path names the keyboard's event collection, the device answers as another product.
    backend.add(kKeyboardEvent, 0x320F, 0x1234, sim::vendorInterfaceDescriptor());
    std::vector<InterfaceSlot> slots = tableCopy();
    // An extra row with interface 0 and collection 0 makes the boot keyboard path a candidate, but
    // it asks for the vendor page 0xFF1C and usage 0x92.
    slots.push_back({0x320F, 0x5055, 0, 0, DeviceKind::Keyboard, InterfaceRole::Command, false, 0xFF1C, 0x92, false, 0, {}});
    HidDevice scanner(backend);

    EXPECT_TRUE(discoverInterfaces(scanner, slots).arrived.empty());
    // Both paths name a slot, so both are opened. They are rejected only after their attributes
    // and collection are checked.
    EXPECT_EQ(backend.openedPaths.size(), 2u);
    EXPECT_TRUE(std::none_of(slots.begin(), slots.end(), [](const InterfaceSlot& slot) { return slot.connected; }));
}

TEST(InterfaceDiscoveryTest, PathWithoutTagsMatchesOnlyARowWithZeros)
{
    testing::FakeHidBackend backend;
    backend.add("/dev/hidraw4#vid_0c76&pid_1630&mi_03", 0x0C76, 0x1630, consumerOnlyDescriptor());
    backend.add("/dev/hidraw5#vid_320f&pid_5055", 0x320F, 0x5055, consumerOnlyDescriptor());
    HidDevice scanner(backend);
    std::vector<InterfaceSlot> slots = tableCopy();

    // Only the mi_03 path without a col tag matches a row, the headset row 10 whose collection is
    // 0.
    EXPECT_EQ(discoverInterfaces(scanner, slots).arrived, std::vector<size_t>{10});
    // The path with no mi or col tag names no row and is never opened.
    EXPECT_EQ(backend.openedPaths, std::vector<std::string>{"/dev/hidraw4#vid_0c76&pid_1630&mi_03"});
}

TEST(InterfaceDiscoveryTest, FirstOfTwoIdenticalFreeSlotsIsTakenAndAPathIsTakenOnce)
{
    testing::FakeHidBackend backend;
    backend.add(kKeyboardCommand, 0x320F, 0x5055, sim::vendorInterfaceDescriptor());
    HidDevice scanner(backend);
    // Two identical rows, so one path could fit either.
    std::vector<InterfaceSlot> slots = {supportedInterfaceTable()[0], supportedInterfaceTable()[0]};

    EXPECT_EQ(discoverInterfaces(scanner, slots).arrived, std::vector<size_t>{0});
    // The path already held by slot 0 is not given to slot 1 as well.
    EXPECT_TRUE(discoverInterfaces(scanner, slots).arrived.empty());
    EXPECT_FALSE(slots[1].connected);

    // A new path with the same tags fills the second slot.
    backend.add("/dev/hidraw7#vid_320f&pid_5055&mi_01&col04", 0x320F, 0x5055, sim::vendorInterfaceDescriptor());
    EXPECT_EQ(discoverInterfaces(scanner, slots).arrived, std::vector<size_t>{1});
}

TEST(InterfaceDiscoveryTest, DeniedCandidatesAreReportedForTheCaller)
{
    testing::FakeHidBackend backend;
    backend.add(kKeyboardCommand, 0x320F, 0x5055, sim::vendorInterfaceDescriptor()).openError = HidOpenError::PermissionDenied;
    backend.add(kKeyboardEvent, 0x320F, 0x5055, sim::vendorInterfaceDescriptor());
    backend.add("/dev/hidraw2#vid_320f&pid_50ec&mi_01&col04", 0x320F, 0x50EC, sim::vendorInterfaceDescriptor())
        .openError = HidOpenError::Failed;
    HidDevice scanner(backend);
    std::vector<InterfaceSlot> slots = tableCopy();

    const InterfaceDiscoveryResult result = discoverInterfaces(scanner, slots);
    EXPECT_EQ(result.arrived, std::vector<size_t>{1});
    // Only the permission failure is reported. The plain failure on the receiver path is dropped,
    // and neither slot is filled.
    EXPECT_EQ(result.deniedPaths, std::vector<std::string>{kKeyboardCommand});
    EXPECT_FALSE(slots[0].connected);
    EXPECT_TRUE(slots[0].path.empty());
}

TEST(InterfaceDiscoveryTest, EnumerationFailureAndFullSlotsAreTold)
{
    testing::FakeHidBackend backend;
    backend.add(kKeyboardCommand, 0x320F, 0x5055, sim::vendorInterfaceDescriptor());
    HidDevice scanner(backend);
    std::vector<InterfaceSlot> slots = {supportedInterfaceTable()[0]};

    backend.enumerationStarts = false;
    EXPECT_FALSE(discoverInterfaces(scanner, slots).enumerated);

    backend.enumerationStarts = true;
    ASSERT_EQ(discoverInterfaces(scanner, slots).arrived, std::vector<size_t>{0});
    // The only slot is now taken.
    EXPECT_FALSE(hasFreeSlot(slots));
    // With no free slot the pass does not even enumerate.
    backend.enumerationStarts = false;
    // With no free slot, enumeration is skipped and the result still reads as enumerated.
    EXPECT_TRUE(discoverInterfaces(scanner, slots).enumerated);
}

TEST(InterfaceDiscoveryTest, ProbeFreesTheSlotsOfInterfacesThatAreGone)
{
    testing::FakeHidBackend backend;
    backend.add(kKeyboardCommand, 0x320F, 0x5055, sim::vendorInterfaceDescriptor());
    backend.add(kKeyboardEvent, 0x320F, 0x5055, sim::vendorInterfaceDescriptor());
    HidDevice scanner(backend);
    std::vector<InterfaceSlot> slots = tableCopy();
    ASSERT_EQ(discoverInterfaces(scanner, slots).arrived.size(), 2u);

    // Both interfaces are present, so nothing is freed.
    EXPECT_TRUE(probeConnectedInterfaces(backend, slots).empty());
    // interfaces[0] is the first one added, kKeyboardCommand, which filled slot 0.
    backend.interfaces[0].present = false;
    std::vector<size_t> reported;
    EXPECT_EQ(probeConnectedInterfaces(backend, slots, [&](size_t index) { reported.push_back(index); }),
              std::vector<size_t>{0});
    EXPECT_EQ(reported, std::vector<size_t>{0});
    EXPECT_FALSE(slots[0].connected);
    EXPECT_TRUE(slots[0].path.empty());
    EXPECT_TRUE(slots[1].connected);

    // Plugged in again, the interface arrives again.
    backend.interfaces[0].present = true;
    // The freed slot takes the path again on the next pass.
    EXPECT_EQ(discoverInterfaces(scanner, slots).arrived, std::vector<size_t>{0});
}

}  // namespace
}  // namespace norvane

/*
 * Checks HidDevice's path list: enumeratePaths collects the paths of the backend's present
 * interfaces into a list that grows by doubling, nextPath walks it one entry at a time and returns
 * null at the end, and freePaths drops it. A skipped index leaves no entry and the walk goes on,
 * while a failed index, or a backend whose enumeration cannot start, returns 0 and leaves no list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/hid_device.h"
#include "fixtures/fake_hid_backend.h"

namespace norvane {
namespace {

std::vector<std::string> walk(HidDevice& device)
{
    std::vector<std::string> paths;
    while (const std::string* path = device.nextPath()) paths.push_back(*path);
    return paths;
}

struct GrowthCase {
    uint32_t interfaces;
    uint32_t capacity;
};

class HidEnumerationGrowthTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(HidEnumerationGrowthTest, ListGrowsByDoublingWithoutLosingPaths)
{
    testing::FakeHidBackend backend;
    std::vector<std::string> expected;
    for (uint32_t i = 0; i < GetParam().interfaces; ++i) {
        expected.push_back("/dev/hidraw" + std::to_string(i) + "#vid_320f&pid_5055");
        // An empty descriptor is enough here; listing only needs the path.
        backend.add(expected.back(), 0x320F, 0x5055, {});
    }
    HidDevice device(backend);
    ASSERT_EQ(device.enumeratePaths(), 1);
    EXPECT_EQ(device.pathCapacity(), GetParam().capacity);
    EXPECT_EQ(walk(device), expected);
    // Once the walk has ended, further calls keep returning null.
    EXPECT_EQ(device.nextPath(), nullptr);

    device.freePaths();
    // After freePaths the capacity is 0 and the walk yields nothing.
    EXPECT_EQ(device.pathCapacity(), 0u);
    EXPECT_EQ(device.nextPath(), nullptr);
}

// The index that reaches the capacity grows the list: 8 entries first, then 16, 32.
INSTANTIATE_TEST_SUITE_P(Counts, HidEnumerationGrowthTest,
                         ::testing::Values(GrowthCase{0, 8}, GrowthCase{7, 8}, GrowthCase{8, 16}, GrowthCase{9, 16},
                                           GrowthCase{16, 32}, GrowthCase{17, 32}, GrowthCase{33, 64}));

TEST(HidEnumerationTest, SkippedIndexesLeaveNoPathAndTheWalkGoesOn)
{
    testing::FakeHidBackend backend;
    for (int i = 0; i < 10; ++i) backend.add("/dev/hidraw" + std::to_string(i), 0x320F, 0x5055, {});
    // Indexes 0 and 9 are absent and index 4 is skipped; the other seven paths appear in order.
    backend.interfaces[0].present = false;
    backend.enumerationFaults[4] = HidEnumeration::Status::Skip;
    backend.interfaces[9].present = false;
    HidDevice device(backend);
    ASSERT_EQ(device.enumeratePaths(), 1);
    EXPECT_EQ(walk(device), (std::vector<std::string>{"/dev/hidraw1", "/dev/hidraw2", "/dev/hidraw3", "/dev/hidraw5",
                                                      "/dev/hidraw6", "/dev/hidraw7", "/dev/hidraw8"}));
}

TEST(HidEnumerationTest, FailureAbortsWithNoList)
{
    testing::FakeHidBackend backend;
    for (int i = 0; i < 12; ++i) backend.add("/dev/hidraw" + std::to_string(i), 0x320F, 0x5055, {});
    HidDevice device(backend);
    ASSERT_EQ(device.enumeratePaths(), 1);

    backend.enumerationFaults[10] = HidEnumeration::Status::Failed;
    // The list from the earlier success is discarded too, so the capacity is 0 and nextPath null.
    EXPECT_EQ(device.enumeratePaths(), 0);
    EXPECT_EQ(device.pathCapacity(), 0u);
    EXPECT_EQ(device.nextPath(), nullptr);

    // Enumeration that cannot start also returns 0 and leaves no list.
    backend.enumerationStarts = false;
    EXPECT_EQ(device.enumeratePaths(), 0);
    EXPECT_EQ(device.nextPath(), nullptr);
}

TEST(HidEnumerationTest, EnumeratingAgainRestartsTheWalk)
{
    testing::FakeHidBackend backend;
    backend.add("/dev/hidraw0", 0x320F, 0x5055, {});
    backend.add("/dev/hidraw1", 0x320F, 0x5055, {});
    HidDevice device(backend);
    ASSERT_EQ(device.enumeratePaths(), 1);
    // Takes one entry, so the second enumeration must reset the walk to the first path.
    ASSERT_NE(device.nextPath(), nullptr);
    backend.interfaces.pop_back();
    ASSERT_EQ(device.enumeratePaths(), 1);
    // Only the remaining interface is listed, and the walk starts again from it.
    EXPECT_EQ(walk(device), std::vector<std::string>{"/dev/hidraw0"});
}

}  // namespace
}  // namespace norvane

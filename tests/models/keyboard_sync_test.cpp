/*
 * Checks reads from and writes to the simulated keyboard. They cover the full connect sync on
 * either link, the key and LED maps built from the keyboard's tables, and the turning of mode
 * numbers into device mode codes and back. They also cover the limits on profile and colour group
 * numbers, the receiver link state, host lighting and the status record. Most tests set bytes of
 * profile 0's settings block in the keyboard's memory, open a link and call one device method.
 * They then check the device's state, the saved profile, the fake page and the fake lighting
 * engine.
 */
#include "keyboard_device_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace norvane {
namespace {

using test::KeyboardDeviceTest;
using test::testModeCode;
using Block = ProfileSettingsBlock;

// Parameterised by the link the command channel is opened on, so the connect sync is checked
// through both the cable and the receiver.
class KeyboardSyncTest : public KeyboardDeviceTest, public testing::WithParamInterface<sim::Link> {};

TEST_P(KeyboardSyncTest, SyncOnConnectReadsTablesLoadsProfileAndReadsSettings)
{
    // The code of mode 5 is 0x15; the device has to turn it back into mode number 5.
    setOnboardSetting(Block::kLightMode, testModeCode(5));
    setOnboardSetting(Block::kBrightness, 3);
    setOnboardSetting(Block::kInvertedSpeed, 1);
    setOnboardSetting(Block::kRed, 0x12);
    // A nonzero value here shows that the device clears this byte in its own copy.
    setOnboardSetting(Block::kAlwaysZero, 7);
    setOnboardSetting(Block::kWFlag, 1);
    setOnboardSetting(Block::kKey6Flag, 1);
    setOnboardSetting(Block::kWinFlag, 1);
    ASSERT_TRUE(openLink(GetParam()));

    device->SyncOnConnect();

    // The keyboard's positions follow its own order, not the key numbers.
    struct Placement {
        size_t keyNumber;
        uint8_t position;
        uint8_t led;
    };
    const Placement placements[] = {
        {0, 0, 0},        // Esc
        {21, 13, 16},     // `
        {42, 27, 37},     // Tab
        {63, 41, 57},     // Caps Lock
        {108, 69, 92},    // Space
        {110, 71, 255},   // Fn: a position without LED
        {16, 255, 255},   // a code this keyboard has no key for
        {18, 255, 255},   // the empty code: no position holds it
        {169, 255, 255},
    };
    // Key numbers index both maps; kNoKeyPosition, 255, marks a key the keyboard lacks, and 255 in
    // the LED map a position with no LED.
    const KeyIndexMaps& maps = device->KeyMaps();
    for (const Placement& p : placements) {
        EXPECT_EQ(maps.keyIndex[p.keyNumber], p.position) << "key " << p.keyNumber;
        EXPECT_EQ(maps.ledIndex[p.keyNumber], p.led) << "key " << p.keyNumber;
    }
    // Exactly kKeyCount key numbers get a position, one for each key of the simulated keyboard.
    EXPECT_EQ(std::count_if(maps.keyIndex.begin(), maps.keyIndex.end(), [](uint8_t p) { return p != kNoKeyPosition; }),
              static_cast<long>(sim::kKeyCount));

    // The profile was created from the default profile and loaded.
    EXPECT_EQ(page.openedDataFolder, data.path() + "keyboard/");
    EXPECT_TRUE(std::filesystem::exists(profileFile()));
    EXPECT_EQ(device->KeyList().size(), profileKeyCount);
    EXPECT_EQ(device->SystemSettings().repeat, 5);

    // The settings: mode number from the device code, speed back from its inverted form.
    const LightInfo& light = device->LightSettings();
    EXPECT_EQ(light.selectItem, 5);
    EXPECT_EQ(light.light, 3);
    // The stored value 1 reads back as speed 3, and the write test stores speed 1 as 3.
    EXPECT_EQ(light.speed, 3);
    EXPECT_EQ(light.red, 0x12);
    // The device's copy of the block holds the mode number 5, not the device code, and the byte
    // set to 7 is cleared.
    EXPECT_EQ(device->SettingsBlock().bytes[Block::kLightMode], 5);
    EXPECT_EQ(device->SettingsBlock().bytes[Block::kAlwaysZero], 0);
    EXPECT_EQ(device->SystemSettings().wFlag, 1);
    EXPECT_EQ(device->SystemSettings().key6Flag, 1);
    EXPECT_EQ(device->SystemSettings().winFlag, 1);
    const Json::Value saved = readjsonFile(profileFile());
    // The profile on disk was saved with the settings just read.
    EXPECT_EQ(saved["Device"][0]["LightInfo"]["SelectItem"].asInt(), 5);
    EXPECT_EQ(saved["Device"][0]["SystemStages"]["WinFlag"].asInt(), 1);

    // The page and the lighting engine follow.
    ASSERT_FALSE(page.settings.empty());
    EXPECT_EQ(page.settings.back().light.selectItem, 5);
    EXPECT_EQ(page.lightModes.codes.size(), test::kTestModeCount);
    const auto calls = engine();
    EXPECT_EQ(calls.reactiveCleared, 1);
    // The engine prepared mode 5 once, its reactive keys were cleared once and its thread started
    // once.
    EXPECT_EQ(calls.preparedModes, std::vector<uint8_t>{5});
    EXPECT_EQ(calls.threadStarts, 1);
}

// The instances are named after their link.
INSTANTIATE_TEST_SUITE_P(Links, KeyboardSyncTest, testing::Values(sim::Link::Wired, sim::Link::Receiver),
                         [](const auto& info) { return info.param == sim::Link::Wired ? "Wired" : "Receiver"; });

TEST_F(KeyboardDeviceTest, FailedTableReadLeavesTablesAndMapsAsTheyWere)
{
    ASSERT_TRUE(openLink(sim::Link::Wired));
    // A first read that gets through puts Esc at position 0.
    device->ReadDeviceTables();
    ASSERT_EQ(device->KeyMaps().keyIndex[0], 0);

    // Esc moved: a table read that got through would no longer find it at position 0.
    keyboard.withMemory([](sim::KeyboardMemory& memory) { memory.keyTable[2] = 0x04; });
    // BeginConfig and ReadDeviceInfo pass, the first key table packet fails.
    keyboard.injectFault({sim::FaultKind::StatusFailed, 2});
    device->ReadDeviceTables();

    EXPECT_EQ(device->KeyMaps().keyIndex[0], 0);
    // The mirror still holds Esc's earlier third byte, 0x29, so the failed read left no partial
    // update.
    EXPECT_EQ(device->KeyTableMirror().codeAt(0)[2], 0x29);
    // The configuration session was closed all the same.
    EXPECT_FALSE(keyboard.withMemory([](sim::KeyboardMemory& memory) { return memory.configuring; }));
}

TEST_F(KeyboardDeviceTest, ReadSettingsTurnsTheDeviceCodeIntoTheModeNumber)
{
    struct Case {
        uint8_t code;
        uint8_t selectedBefore;
        uint8_t selectedAfter;
    };
    const Case cases[] = {
        {testModeCode(5), 29, 5},
        // 0xFE stands for the software-driven modes: the one selected stays selected.
        {Block::kSoftwareLightModeCode, 29, 29},
        {Block::kSoftwareLightModeCode, 30, 30},
        // A code the list does not hold is taken as it is.
        {0x07, 29, 7},
    };

    // Starting with mode 29 selected makes any change made by the read visible.
    LightInfo light;
    light.selectItem = 29;
    device->SetLightSettings(light);
    setOnboardSetting(Block::kLightMode, testModeCode(5));
    // With no link open the read changes nothing.
    device->ReadSettings();
    EXPECT_EQ(device->LightSettings().selectItem, 29) << "read without a link";

    ASSERT_TRUE(openLink(sim::Link::Wired));
    for (const Case& c : cases) {
        light.selectItem = c.selectedBefore;
        device->SetLightSettings(light);
        setOnboardSetting(Block::kLightMode, c.code);
        device->ReadSettings();
        EXPECT_EQ(device->LightSettings().selectItem, c.selectedAfter) << "code " << int(c.code);
    }
}

TEST_F(KeyboardDeviceTest, ReadSettingsSavesTheProfileOnlyWhenItChanges)
{
    ASSERT_TRUE(openLink(sim::Link::Wired));
    device->SyncOnConnect();
    // Every save replaces the file by a new one.
    const auto fileIdentity = [this] {
        struct stat status {};
        // Inode 0 stands in for a missing file; since a save makes a new file, a changed inode
        // means the profile was saved.
        return ::stat(profileFile().c_str(), &status) == 0 ? status.st_ino : 0;
    };
    struct Case {
        const char* name;
        size_t offset;
        uint8_t value;
        bool saved;
    };
    const Case cases[] = {
        {"the brightness", Block::kBrightness, 1, true},
        {"the same brightness again", Block::kBrightness, 1, false},
        {"a system setting", Block::kWinFlag, 1, true},
        {"a byte the profile does not keep", 23, 0x0B, false},
        {"the custom mode, whose colours may change", Block::kLightMode, testModeCode(20), true},
        {"the custom mode again", Block::kLightMode, testModeCode(20), true},
    };
    for (const Case& c : cases) {
        const auto before = fileIdentity();
        ASSERT_NE(before, 0u);
        setOnboardSetting(c.offset, c.value);
        device->ReadSettings();
        EXPECT_EQ(fileIdentity() != before, c.saved) << c.name;
    }
}

// A keyboard has at most 16 onboard profiles and 128 custom colour groups (at group × 512 in its
// 16-bit addresses); a settings read that reports anything else has failed.
TEST_F(KeyboardDeviceTest, ReadSettingsWithAProfileOrGroupTheKeyboardCannotHaveFails)
{
    struct Case {
        const char* name;
        size_t offset;
        uint8_t value;
        bool read;
    };
    const Case cases[] = {
        {"the last profile of the simulated keyboard", Block::kActiveProfile, 3, true},
        {"profile 16", Block::kActiveProfile, 16, false},
        {"profile 255", Block::kActiveProfile, 255, false},
        {"group 127", Block::kCustomGroup, 127, true},
        {"group 128, whose colours would wrap to group 0's", Block::kCustomGroup, 128, false},
        {"group 255", Block::kCustomGroup, 255, false},
    };
    for (const Case& c : cases) {
        // A new device for each case keeps no state from the case before.
        createDevice();
        ASSERT_TRUE(openLink(sim::Link::Wired));
        keyboard.withMemory([](sim::KeyboardMemory& memory) {
            // With every block cleared and brightness 3 in each profile, a read that succeeds
            // shows light 3 whichever profile block it came from.
            memory.settings = {};
            // Every profile's block says brightness 3.
            for (size_t profile = 0; profile < sim::kProfileCount; ++profile) memory.settings[profile * Block::kSize + Block::kBrightness] = 3;
        });
        setOnboardSetting(c.offset, c.value);
        LightInfo before = device->LightSettings();
        before.light = 1;
        before.customGroup = 0;
        // Light 1 and group 0 are set before the read, so a failed read shows by leaving them.
        device->SetLightSettings(before);
        // Clearing the trace leaves only this read's packets to check.
        keyboard.clearTrace();

        device->ReadSettings();
        EXPECT_EQ(device->LightSettings().light, c.read ? 3 : 1) << c.name;
        const uint8_t expected = c.read ? c.value : 0;
        const uint8_t found = c.offset == Block::kActiveProfile ? device->ActiveOnboardProfile() : device->LightSettings().customGroup;
        EXPECT_EQ(found, expected) << c.name;
        // Nothing is asked of the keyboard at an address that no profile of it has.
        for (const sim::TraceEntry& entry : keyboard.trace()) {
            // Bytes 5 and 6 of each packet are read as a 16-bit little-endian address.
            const unsigned address = entry.bytes[5] | entry.bytes[6] << 8;
            if (entry.direction == sim::Direction::ToKeyboard) {
                EXPECT_LT(address, sim::kSettingsAreaSize) << c.name;
            }
        }
    }
}

TEST_F(KeyboardDeviceTest, WriteSettingsTurnsTheModeNumberIntoTheDeviceCode)
{
    struct Case {
        uint8_t selected;
        uint8_t code;
    };
    const Case cases[] = {
        {5, testModeCode(5)},
        {29, Block::kSoftwareLightModeCode},
        {30, Block::kSoftwareLightModeCode},
        // Beyond the list: the keyboard keeps the mode it reported.
        {40, testModeCode(3)},
    };
    // With no link WriteSettings returns 0.
    EXPECT_EQ(device->WriteSettings(0, 0), 0) << "write without a link";

    ASSERT_TRUE(openLink(sim::Link::Wired));
    setOnboardSetting(Block::kLightMode, testModeCode(3));
    // This read records mode 3's code as the keyboard's reported mode, which a mode number past
    // the list falls back to.
    device->ReadSettings();
    for (const Case& c : cases) {
        LightInfo light = device->LightSettings();
        light.selectItem = c.selected;
        light.speed = 1;
        device->SetLightSettings(light);
        EXPECT_EQ(device->WriteSettings(0, 0), 1);
        const auto settings = keyboard.withMemory([](sim::KeyboardMemory& memory) { return memory.settings; });
        EXPECT_EQ(settings[Block::kLightMode], c.code) << "mode " << int(c.selected);
        // Speed 1 is stored inverted as 3.
        EXPECT_EQ(settings[Block::kInvertedSpeed], 3);
        EXPECT_EQ(settings[23], 0x0A) << "the keyboard's own values are written back unchanged";
    }
}

TEST_F(KeyboardDeviceTest, ReceiverLinkIsUpOnlyThroughAReachableReceiver)
{
    struct Case {
        const char* name;
        std::optional<sim::Link> link;
        bool reachable;
        bool up;
    };
    const Case cases[] = {
        {"not opened", std::nullopt, true, false},
        {"cable", sim::Link::Wired, true, false},
        {"receiver", sim::Link::Receiver, true, true},
        {"receiver, keyboard off", sim::Link::Receiver, false, false},
    };
    for (const Case& c : cases) {
        createDevice();
        // Only an open receiver link with the keyboard reachable counts as up; the cable never
        // does, and neither does a device whose link was never opened.
        keyboard.setKeyboardReachable(c.reachable);
        if (c.link) {
            ASSERT_TRUE(openLink(*c.link));
        }
        EXPECT_EQ(device->IsReceiverLinkUp(), c.up) << c.name;
    }
}

TEST_F(KeyboardDeviceTest, HostLightingOnIsSentToAnOpenedKeyboard)
{
    const auto hostLighting = [&] {
        return keyboard.withMemory([](sim::KeyboardMemory& memory) { return memory.hostLighting; });
    };
    // The call returns 1 even with no link to send over, while the keyboard's state stays
    // unchanged.
    EXPECT_EQ(device->SetHostLighting(true), 1);
    EXPECT_FALSE(hostLighting()) << "nothing sent without a link";

    ASSERT_TRUE(openLink(sim::Link::Wired));
    EXPECT_EQ(device->SetHostLighting(false), 1);
    EXPECT_FALSE(hostLighting());
    EXPECT_EQ(device->SetHostLighting(true), 1);
    EXPECT_TRUE(hostLighting());
    // The device also keeps the last value set.
    EXPECT_TRUE(device->HostLighting());
}

TEST_F(KeyboardDeviceTest, RefreshStatusShowsTheRecordWithTheLinkInUse)
{
    // The checks below read the first byte as the battery percent, the second as the link and the
    // fifth as the page value.
    keyboard.withMemory([](sim::KeyboardMemory& memory) { memory.status = {80, 1, 0, 0, 7, 0}; });
    device->RefreshStatus();
    EXPECT_TRUE(page.statuses.empty()) << "nothing read without a link";

    ASSERT_TRUE(openLink(sim::Link::Receiver));
    // Through the receiver with the keyboard reachable, the record is read and handed to the page
    // once.
    device->RefreshStatus();
    ASSERT_EQ(page.statuses.size(), 1u);
    EXPECT_EQ(page.statuses[0].batteryPercent(), 80);
    EXPECT_EQ(page.statuses[0].link(), 1);
    EXPECT_EQ(page.pageValues, std::vector<uint8_t>{7});

    // Through the receiver with the keyboard away, the record is not read.
    keyboard.setKeyboardReachable(false);
    device->RefreshStatus();
    EXPECT_EQ(page.statuses.size(), 1u);
}

}  // namespace
}  // namespace norvane

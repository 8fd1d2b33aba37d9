/*
 * Checks the fixed-size device images against their byte offsets: the info block's fields, the
 * profile settings block built over the last block read from the device, LED colour frames, key
 * and LED tables, and the status record read over a scripted command channel. Each image exposes a
 * raw bytes array, so the tests set or compare those bytes directly next to the accessors. The
 * status tests drive readStatusRecord through ScriptedHidBackend, which answers command 0x1A with
 * scripted data and can fail a chosen packet.
 */
#include <gtest/gtest.h>

#include <vector>

#include "device/command_results.h"
#include "device/device_info_block.h"
#include "device/device_tables.h"
#include "device/led_colour_image.h"
#include "device/profile_settings_block.h"
#include "device/status_record.h"
#include "scripted_hid_backend.h"

namespace norvane {
namespace {

using testing::PacketFault;
using testing::ScriptedHidBackend;

TEST(DeviceInfoBlock, FieldsTheProgramReads)
{
    DeviceInfoBlock info;
    info.bytes[5] = 104;
    info.bytes[6] = 255;
    info.bytes[11] = 50;
    info.bytes[12] = 0x40;
    info.bytes[13] = 0x01;
    EXPECT_EQ(info.keyCount(), 104);
    // Byte 6 counts capacity units of 128 bytes, so 255 gives 32640 bytes.
    EXPECT_EQ(info.macroCapacity(), 255u * 128u);
    EXPECT_EQ(info.mouseResolutionStep(), 50);
    // Bytes 12 and 13 read little-endian: 0x40 + 0x01 × 256 = 0x0140, that is 320.
    EXPECT_EQ(info.mouseMaxResolutionSteps(), 0x0140);
}

TEST(ProfileSettingsBlock, FilledFromProfileKeepingDeviceBytes)
{
    ProfileSettingsBlock lastRead;
    for (size_t i = 0; i < lastRead.bytes.size(); ++i) lastRead.bytes[i] = static_cast<uint8_t>(0xA0 + i);
    const ProfileSettingsValues values{.selectItem = 3, .modeCode = 0x11, .light = 4, .speed = 1, .fx = 2,
                                       .multiColor = 1, .red = 10, .green = 20, .blue = 30, .zzccLedMode = 5,
                                       .customGroup = 2, .wFlag = 1, .key6Flag = 1, .winFlag = 1, .pollingRate = 3};
    const ProfileSettingsBlock block = fillProfileSettingsBlock(lastRead, values);

    // Every byte not listed below must keep its value from lastRead, so the fill overwrites only
    // the profile's own fields.
    std::vector<uint8_t> expected(lastRead.bytes.begin(), lastRead.bytes.end());
    // Offset 0 is written as 0 although selectItem is 3, speed 1 is stored as 3 (see the
    // conversion test), and offset 25 takes customGroup while 16 becomes 0.
    const std::pair<size_t, uint8_t> written[] = {{0, 0},   {1, 0x11}, {2, 4},  {3, 3},  {4, 2},  {5, 1},
                                                  {6, 10},  {7, 20},   {8, 30}, {16, 0}, {18, 5}, {19, 1},
                                                  {20, 1},  {21, 1},   {22, 3}, {25, 2}};
    for (auto [offset, value] : written) expected[offset] = value;
    EXPECT_EQ(std::vector<uint8_t>(block.bytes.begin(), block.bytes.end()), expected);
}

TEST(ProfileSettingsBlock, ModeAndSpeedConversions)
{
    struct Case {
        uint8_t selectItem;
        uint8_t modeCode;
        uint8_t speed;
        uint8_t modeByte;
        uint8_t speedByte;
    };
    // The mode byte is modeCode except for selectItem 29 and 30, which write 0xFE whatever the
    // code; the speed byte is 4 minus speed, floored at 0, so 0 gives 4, 3 gives 1 and 9 gives 0.
    for (const Case& c : {Case{0, 0x00, 0, 0x00, 4}, Case{28, 0x1C, 4, 0x1C, 0}, Case{29, 0x1D, 2, 0xFE, 2},
                          Case{30, 0x01, 3, 0xFE, 1}, Case{31, 0x1F, 9, 0x1F, 0}}) {
        const ProfileSettingsBlock block =
            fillProfileSettingsBlock({}, {.selectItem = c.selectItem, .modeCode = c.modeCode, .speed = c.speed});
        EXPECT_EQ(block.bytes[1], c.modeByte) << int(c.selectItem);
        EXPECT_EQ(block.bytes[3], c.speedByte) << int(c.speed);
    }
    // Profile 0 starts at address 0 and profile 2 at 66.
    EXPECT_EQ(profileSettingsAddress(0), 0);
    EXPECT_EQ(profileSettingsAddress(2), 66);
}

TEST(LedColourImage, ColoursAtThreeTimesTheLedIndexWithinTheImage)
{
    // Three bytes per LED: 4 LEDs give a 12-byte image, LED n at bytes 3n to 3n+2.
    LedColourImage frame(4);
    EXPECT_EQ(frame.size(), 12u);
    frame.setColour(1, 1, 2, 3);
    // Each channel becomes value × alpha / 256, truncated: 255 gives 254, 128 gives 127 and 1
    // gives 0.
    frame.setScaledColour(3, 255, 128, 1, 255);
    // Index 4 is past the last LED of a 4-LED frame, so this write and the one at 255 leave the
    // image untouched.
    frame.setColour(4, 9, 9, 9);
    frame.setScaledColour(255, 9, 9, 9, 255);
    const std::vector<uint8_t> expected = {0, 0, 0, 1, 2, 3, 0, 0, 0, 254, 127, 0};
    EXPECT_EQ(std::vector<uint8_t>(frame.data(), frame.data() + frame.size()), expected);
    EXPECT_EQ(frame.colourAt(3), (std::array<uint8_t, 3>{254, 127, 0}));
    EXPECT_EQ(frame.colourAt(4), (std::array<uint8_t, 3>{}));

    const LedColourImage largest(255);
    EXPECT_EQ(largest.size(), 765u);
    // 200 × 128 / 256 = 100; alpha 0 always gives 0.
    EXPECT_EQ(scaleByAlpha(200, 128), 100);
    EXPECT_EQ(scaleByAlpha(255, 0), 0);
}

TEST(KeyAndLedTables, PositionsBeyondTheTableAreIgnored)
{
    KeyTable keys;
    keys.setCode(1, {0x20, 0x00, 0x04});
    // Position 170 would need bytes 510 to 512, past the end of the table, so the write is
    // dropped.
    keys.setCode(170, {1, 2, 3});
    EXPECT_EQ(keys.codeAt(1), (std::array<uint8_t, 3>{0x20, 0x00, 0x04}));
    EXPECT_EQ(keys.bytes[3], 0x20);
    EXPECT_EQ(keys.codeAt(170), (std::array<uint8_t, 3>{}));
    // 510 zeros plus the two non-zero bytes of position 1 mean the table holds 512 bytes and
    // nothing else was written.
    EXPECT_EQ(std::count(keys.bytes.begin(), keys.bytes.end(), 0), 510);

    LedTable leds;
    leds.bytes[2] = 7;
    EXPECT_EQ(leds.ledAt(2), 7);
    // 512 is past the table, so the lookup gives kNoLed instead of reading a byte.
    EXPECT_EQ(leds.ledAt(512), LedTable::kNoLed);
}

TEST(StatusRecord, LinkByteTellsTheChannelsLink)
{
    for (int mode : {1, 2}) {
        ScriptedHidBackend backend;
        CommandChannel channel(backend);
        ASSERT_TRUE(ScriptedHidBackend::openChannel(channel, mode));
        // Bytes 2 and 3 of the scripted reply are 9, so the expected link of 1 for mode 2 and 0
        // for mode 1 cannot come from the reply.
        backend.setReadData(0x1A, {37, 2, 9, 9, 5, 1});
        StatusRecord record;
        ASSERT_EQ(readStatusRecord(channel, record), kCommandOk);
        EXPECT_EQ(record.batteryPercent(), 37);
        EXPECT_EQ(record.powerState(), 2);
        EXPECT_EQ(record.link(), mode == 2 ? 1 : 0);
        EXPECT_EQ(record.pageValue(), 5);
        EXPECT_EQ(record.phoneType(), 1);
    }
}

TEST(StatusRecord, FailedReadLeavesRecordAlone)
{
    ScriptedHidBackend backend;
    CommandChannel channel(backend);
    ASSERT_TRUE(ScriptedHidBackend::openChannel(channel, 2));
    backend.setReadData(0x1A, {37, 2, 9, 9, 5, 1});
    // The fault makes packet 0 report status 0xFF; the record must then still equal a default one,
    // so a failed read writes nothing into it.
    backend.inject(0, {PacketFault::Kind::Status, 0xFF});
    StatusRecord record;
    EXPECT_EQ(readStatusRecord(channel, record), kCommandDeviceFailed);
    EXPECT_EQ(record.bytes, StatusRecord{}.bytes);
}

}  // namespace
}  // namespace norvane

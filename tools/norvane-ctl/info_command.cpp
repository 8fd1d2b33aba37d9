/*
 * Implements the info command. It finds the keyboard's command interface in the interface scan,
 * preferring the cable to the receiver, and opens it on a CommandChannel. It then reads the
 * information block, the settings block of profile 0, the key table and the LED table, in that
 * order. Printing starts only after all four reads succeed, so a failure yields just one error and
 * no partial dump. The print helpers show each block as labelled fields followed by a hex dump.
 */
#include "info_command.h"

#include <cstdio>
#include <span>
#include <string>

#include "device/command_builders.h"
#include "device/command_channel.h"
#include "device/command_results.h"
#include "device/device_info_block.h"
#include "device/device_tables.h"
#include "device/profile_settings_block.h"
#include "interface_scan.h"
#include "tool_messages.h"

namespace norvane::ctl {
namespace {

// Indices into InterfaceScan::slots: runInfo reads slot 0 as the cable's command interface and
// slot 2 as the receiver's.
constexpr size_t kKeyboardCommandRow = 0;
constexpr size_t kReceiverCommandRow = 2;
// Link modes handed to setLinkMode, chosen to match whichever of the two interfaces was opened.
constexpr int kDirectLinkMode = 1;
constexpr int kReceiverLinkMode = 2;

// Rows of 16 bytes, each led by its offset.
void printHexRows(std::span<const uint8_t> bytes)
{
    // For 20 bytes this prints row 00 with 16 bytes and row 10 with 4. An extra space splits each
    // row after its eighth byte.
    for (size_t row = 0; row < bytes.size(); row += 16) {
        std::printf("  %02zx ", row);
        for (size_t i = row; i < bytes.size() && i < row + 16; ++i) std::printf(i == row + 8 ? "  %02x" : " %02x", bytes[i]);
        std::printf("\n");
    }
}

void printInformation(const DeviceInfoBlock& info)
{
    std::printf("Information block (%zu bytes): %u key positions, macro capacity %zu bytes\n", info.bytes.size(),
                info.keyCount(), info.macroCapacity());
    printHexRows(info.bytes);
}

void printSettings(const ProfileSettingsBlock& block)
{
    using B = ProfileSettingsBlock;
    const auto& b = block.bytes;
    std::printf("\nSettings block of profile 0 (%zu bytes at address 0): active profile %u\n", b.size(), b[B::kActiveProfile]);
    std::printf("  light mode code 0x%02x, brightness %u, ", b[B::kLightMode], b[B::kBrightness]);
    // The speed byte counts down from kMaxSpeed, so a stored 0 means the top speed. A byte above
    // kMaxSpeed has no speed to show and is printed raw.
    if (b[B::kInvertedSpeed] <= B::kMaxSpeed) {
        std::printf("speed %u, ", B::kMaxSpeed - b[B::kInvertedSpeed]);
    } else {
        std::printf("speed byte 0x%02x, ", b[B::kInvertedSpeed]);
    }
    std::printf("effect variant %u, multi-colour %u, colour %02x %02x %02x\n", b[B::kEffectVariant], b[B::kMultiColour],
                b[B::kRed], b[B::kGreen], b[B::kBlue]);
    std::printf("  alternate LED mode %u, W-key flag %u, 6-key flag %u, Windows-key lock %u, polling rate code %u, "
                "custom colour group %u\n",
                b[B::kAlternateLedMode], b[B::kWFlag], b[B::kKey6Flag], b[B::kWinFlag], b[B::kPollingRate], b[B::kCustomGroup]);
    printHexRows(b);
}

void printKeys(const KeyTable& keys, const LedTable& leds, size_t keyCount)
{
    std::printf("\nKey table and LED table (%zu positions, in the keyboard's own order):\n", keyCount);
    std::printf("  position  code      LED\n");
    for (size_t position = 0; position < keyCount; ++position) {
        const auto code = keys.codeAt(position);
        std::printf("  %8zu  %02x %02x %02x  ", position, code[0], code[1], code[2]);
        const uint8_t led = leds.ledAt(position);
        // kNoLed marks a position that has no LED of its own.
        if (led == LedTable::kNoLed) {
            std::printf("none\n");
        } else {
            std::printf("%3u\n", led);
        }
    }
}

int failCommand(const char* command, int result)
{
    return fail(std::string(command) + " failed: " + describeResult(result));
}

}  // namespace

int runInfo(HidBackend& backend)
{
    const InterfaceScan scan = scanInterfaces(backend);
    if (!scan.enumerated) return fail("the HID interfaces could not be enumerated");

    const InterfaceSlot& wired = scan.slots[kKeyboardCommandRow];
    const InterfaceSlot& receiver = scan.slots[kReceiverCommandRow];
    // With neither interface connected, the denied paths still go to failNoKeyboard, so the
    // message can point at permissions.
    if (!wired.connected && !receiver.connected) return failNoKeyboard(scan.deniedPaths);

    // The cable wins whenever it is plugged in, as in the program.
    const bool useReceiver = !wired.connected;
    const std::string& path = useReceiver ? receiver.path : wired.path;
    CommandChannel channel(backend);
    HidDevice& device = useReceiver ? channel.receiverInterface() : channel.commandInterface();
    // Any result but 1 is a failure. A permission refusal gets its own message naming the path.
    if (device.openPath(path, true, true, true, false) != 1) {
        if (device.lastOpenError() == HidOpenError::PermissionDenied) return fail(permissionMessage(path));
        return fail("cannot open " + path);
    }
    // The link mode and the opened flag are set before the first read, which goes through this
    // channel.
    channel.setLinkMode(useReceiver ? kReceiverLinkMode : kDirectLinkMode);
    channel.setOpened(true);

    DeviceInfoBlock info;
    if (int result = ReadDeviceInfo(channel, info); result != kCommandOk) return failCommand("ReadDeviceInfo", result);
    const size_t keyCount = info.keyCount();
    // The key count comes from the information block, so that block must be read first. The
    // channel's table size is keyCount times kBytesPerKey, and a result other than 1 means it does
    // not fit.
    if (channel.setTableSize(static_cast<uint32_t>(keyCount * KeyTable::kBytesPerKey)) != 1) {
        return fail("the keyboard reports " + std::to_string(keyCount) + " key positions, more than a key table holds");
    }
    ProfileSettingsBlock settings;
    if (int result = ReadSettingsBlock(channel, settings.bytes, profileSettingsAddress(0)); result != kCommandOk) {
        return failCommand("ReadSettingsBlock", result);
    }
    KeyTable keys;
    if (int result = ReadKeyTable(channel, keys); result != kCommandOk) return failCommand("ReadKeyTable", result);
    LedTable leds;
    if (int result = ReadLedTable(channel, leds); result != kCommandOk) return failCommand("ReadLedTable", result);

    std::printf("Norvane RT-C350 %s: %s\n\n", useReceiver ? "through its receiver" : "by cable", path.c_str());
    printInformation(info);
    printSettings(settings);
    printKeys(keys, leds, keyCount);
    return kExitOk;
}

}  // namespace norvane::ctl

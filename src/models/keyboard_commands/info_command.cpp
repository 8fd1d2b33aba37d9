/*
 * Implements the info command: runInfo reads four tables from the keyboard in a fixed order over
 * an opened command channel and shows them as plain text or as one JSON object. The information
 * block comes first because its key count sets the size of the later key-table transfer. The
 * settings block of profile 0, the key table and the LED table follow. A read that does not return
 * kCommandOk stops the command, reporting the failing read's name and its described result. Both
 * printers show the same fields, with the speed turned back from its inverted stored form when it
 * is in range.
 */
#include "models/keyboard_commands/info_command.h"

#include "device/command_builders.h"
#include "device/command_channel.h"
#include "device/command_results.h"
#include "device/device_info_block.h"
#include "device/device_tables.h"
#include "device/profile_settings_block.h"

#include <cstdio>
#include <span>
#include <string>

namespace norvane::commands {
namespace {

// Everything read in one info run, so that each printer takes a single argument.
struct KeyboardTables {
    DeviceInfoBlock info;
    ProfileSettingsBlock settings;
    KeyTable keys;
    LedTable leds;
};

// Lowercase hex pairs joined by single spaces with no leading space; for example, the bytes 0x0a
// and 0xff give "0a ff", and an empty span gives "". The four-byte buffer fits a space, two digits
// and the NUL.
std::string hexBytes(std::span<const uint8_t> bytes)
{
    std::string text;
    char digits[4];
    for (const uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, text.empty() ? "%02x" : " %02x", byte);
        text += digits;
    }
    return text;
}

// Rows of 16 bytes, each led by its offset.
void printHexRows(std::span<const uint8_t> bytes, CommandOutput& output)
{
    // The offset is printed in hex, so row 16 shows as "10"; a short last row just stops early.
    for (size_t row = 0; row < bytes.size(); row += 16) {
        output.printf("  %02zx ", row);
        // The extra space before the ninth byte splits each row into two groups of eight.
        for (size_t i = row; i < bytes.size() && i < row + 16; ++i) output.printf(i == row + 8 ? "  %02x" : " %02x", bytes[i]);
        output.print("\n");
    }
}

void printSettings(const ProfileSettingsBlock& block, CommandOutput& output)
{
    using B = ProfileSettingsBlock;
    const auto& b = block.bytes;
    output.printf("\nSettings block of profile 0 (%zu bytes at address 0): active profile %u\n", b.size(), b[B::kActiveProfile]);
    output.printf("  light mode code 0x%02x, brightness %u, ", b[B::kLightMode], b[B::kBrightness]);
    // The byte holds the speed inverted, so speed = kMaxSpeed minus the byte: a byte of 0 shows
    // kMaxSpeed and a byte equal to kMaxSpeed shows 0. A byte above kMaxSpeed would give a
    // negative speed, so it is shown raw instead.
    if (b[B::kInvertedSpeed] <= B::kMaxSpeed) {
        output.printf("speed %u, ", B::kMaxSpeed - b[B::kInvertedSpeed]);
    } else {
        output.printf("speed byte 0x%02x, ", b[B::kInvertedSpeed]);
    }
    output.printf("effect variant %u, multi-colour %u, colour %02x %02x %02x\n", b[B::kEffectVariant], b[B::kMultiColour],
                  b[B::kRed], b[B::kGreen], b[B::kBlue]);
    output.printf("  alternate LED mode %u, W-key flag %u, 6-key flag %u, Windows-key lock %u, polling rate code %u, "
                  "custom colour group %u\n",
                  b[B::kAlternateLedMode], b[B::kWFlag], b[B::kKey6Flag], b[B::kWinFlag], b[B::kPollingRate], b[B::kCustomGroup]);
    printHexRows(b, output);
}

void printText(const KeyboardTables& tables, bool receiver, const std::string& path, CommandOutput& output)
{
    const size_t keyCount = tables.info.keyCount();
    output.printf("Norvane RT-C350 %s: %s\n\n", receiver ? "through its receiver" : "by cable", path.c_str());
    output.printf("Information block (%zu bytes): %zu key positions, macro capacity %zu bytes\n", tables.info.bytes.size(), keyCount,
                  tables.info.macroCapacity());
    printHexRows(tables.info.bytes, output);
    printSettings(tables.settings, output);
    output.printf("\nKey table and LED table (%zu positions, in the keyboard's own order):\n", keyCount);
    output.print("  position  code      LED\n");
    // Positions run up to the key count from the information block, the same count runInfo set the
    // key-table size from.
    for (size_t position = 0; position < keyCount; ++position) {
        const auto code = tables.keys.codeAt(position);
        output.printf("  %8zu  %02x %02x %02x  ", position, code[0], code[1], code[2]);
        const uint8_t led = tables.leds.ledAt(position);
        // Positions without an LED carry kNoLed and are printed as "none" rather than a number.
        if (led == LedTable::kNoLed) {
            output.print("none\n");
        } else {
            output.printf("%3u\n", led);
        }
    }
}

void printJson(const KeyboardTables& tables, bool receiver, const std::string& path, CommandOutput& output)
{
    using B = ProfileSettingsBlock;
    const auto& b = tables.settings.bytes;
    Json::Value root(Json::objectValue);
    root["link"] = receiver ? "receiver" : "cable";
    root["path"] = path;
    root["keyPositions"] = static_cast<Json::UInt>(tables.info.keyCount());
    root["macroCapacity"] = static_cast<Json::UInt>(tables.info.macroCapacity());
    root["informationBlock"] = hexBytes(tables.info.bytes);

    Json::Value& settings = root["settingsBlock"];
    settings["activeProfile"] = b[B::kActiveProfile];
    settings["lightModeCode"] = b[B::kLightMode];
    settings["brightness"] = b[B::kBrightness];
    // An out-of-range speed byte becomes JSON null here, whereas the text output shows the raw
    // byte.
    settings["speed"] = b[B::kInvertedSpeed] <= B::kMaxSpeed ? Json::Value(B::kMaxSpeed - b[B::kInvertedSpeed]) : Json::Value();
    settings["effectVariant"] = b[B::kEffectVariant];
    settings["multiColour"] = b[B::kMultiColour];
    // Six hex digits and the NUL fit the eight-byte buffer.
    char colour[8];
    std::snprintf(colour, sizeof colour, "%02x%02x%02x", b[B::kRed], b[B::kGreen], b[B::kBlue]);
    settings["colour"] = colour;
    settings["alternateLedMode"] = b[B::kAlternateLedMode];
    settings["wKeyFlag"] = b[B::kWFlag];
    settings["sixKeyFlag"] = b[B::kKey6Flag];
    settings["windowsKeyLock"] = b[B::kWinFlag];
    settings["pollingRateCode"] = b[B::kPollingRate];
    settings["customColourGroup"] = b[B::kCustomGroup];
    settings["bytes"] = hexBytes(b);

    Json::Value& keys = root["keys"];
    // Set to an array explicitly so that a key count of zero gives [] rather than null.
    keys = Json::Value(Json::arrayValue);
    for (size_t position = 0; position < tables.info.keyCount(); ++position) {
        const auto code = tables.keys.codeAt(position);
        Json::Value key(Json::objectValue);
        key["position"] = static_cast<Json::UInt>(position);
        key["code"] = hexBytes(code);
        const uint8_t led = tables.leds.ledAt(position);
        // A position without an LED is null, matching the text output's "none".
        key["led"] = led == LedTable::kNoLed ? Json::Value() : Json::Value(led);
        keys.append(key);
    }
    output.printJson(root);
}

void failCommand(const char* command, int result, CommandOutput& output)
{
    output.fail(std::string(command) + " failed: " + describeResult(result));
}

}  // namespace

void runInfo(CommandChannel& channel, bool json, CommandOutput& output)
{
    KeyboardTables tables;
    if (int result = ReadDeviceInfo(channel, tables.info); result != kCommandOk) return failCommand("ReadDeviceInfo", result, output);
    const size_t keyCount = tables.info.keyCount();
    // The channel must accept the key table's byte size, the key count times kBytesPerKey; any
    // return other than 1 is reported as more keys than a key table holds.
    if (channel.setTableSize(static_cast<uint32_t>(keyCount * KeyTable::kBytesPerKey)) != 1) {
        output.fail("the keyboard reports " + std::to_string(keyCount) + " key positions, more than a key table holds");
        return;
    }
    // Only profile 0's settings block is read, at the address profileSettingsAddress gives for it.
    if (int result = ReadSettingsBlock(channel, tables.settings.bytes, profileSettingsAddress(0)); result != kCommandOk) {
        return failCommand("ReadSettingsBlock", result, output);
    }
    if (int result = ReadKeyTable(channel, tables.keys); result != kCommandOk) return failCommand("ReadKeyTable", result, output);
    if (int result = ReadLedTable(channel, tables.leds); result != kCommandOk) return failCommand("ReadLedTable", result, output);

    const bool receiver = channel.usesReceiver();
    // The path shown is the receiver's when the link goes through it, otherwise the command
    // interface's.
    const std::string& path = receiver ? channel.receiverInterface().path() : channel.commandInterface().path();
    if (json) {
        printJson(tables, receiver, path, output);
    } else {
        printText(tables, receiver, path, output);
    }
}

}  // namespace norvane::commands

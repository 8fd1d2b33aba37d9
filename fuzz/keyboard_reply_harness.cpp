/*
 * Opens the keyboard's command channel on a backend whose replies come from the input, then reads
 * the device tables, settings, custom colours, link state and status record through the real
 * device code. Each read is checked against the ranges later code indexes with, and any breach
 * aborts. The table read goes through the device object or through the command builders, as the
 * flags choose.
 */
#include "keyboard_reply_harness.h"

#include "device/command_builders.h"
#include "device/command_results.h"
#include "device/profile_settings_block.h"
#include "device/status_record.h"
#include "models/key_index_maps.h"
#include "models/movantis_keyboard_device.h"
#include "reply_hid_backend.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace norvane::fuzz {
namespace {

// Each key slot must either sit below keyCount or carry no LED as well. For example, with keyCount
// 100, a key placed at 100 aborts and one at 99 passes.
void checkKeyMaps(const KeyIndexMaps& maps, size_t keyCount)
{
    for (size_t key = 0; key < maps.keyIndex.size(); ++key) {
        const bool placed = maps.keyIndex[key] != kNoKeyPosition;
        if (placed && maps.keyIndex[key] >= keyCount) std::abort();
        if (!placed && maps.ledIndex[key] != kNoKeyPosition) std::abort();
    }
}

void readTablesWithBuilders(CommandChannel& channel)
{
    DeviceInfoBlock info;
    if (ReadDeviceInfo(channel, info) != kCommandOk) return;
    // The table size must match the key count just read before the key and LED tables are read
    // against it. A result other than 1 stops the path quietly, like a failed read.
    if (channel.setTableSize(info.keyCount() * KeyTable::kBytesPerKey) != 1) return;
    KeyTable keys;
    LedTable leds;
    if (ReadKeyTable(channel, keys) != kCommandOk || ReadLedTable(channel, leds) != kCommandOk) return;
    checkKeyMaps(buildKeyIndexMaps(keys, leds, info.keyCount()), info.keyCount());
}

}  // namespace

void exerciseKeyboardReplies(HidBackend& backend, const std::string& folder, uint8_t flags)
{
    const bool receiver = flags & kThroughReceiver;
    CMovantisKeyboardDevice device(backend, DeviceFolders{folder + "/", folder + "/"});
    CommandChannel& channel = device.commandChannel();
    {
        // Opening and setting the link mode happen under the transfer lock, so no transfer runs on
        // a half-opened channel.
        std::lock_guard lock(channel.transferLock());
        HidDevice& interface = receiver ? channel.receiverInterface() : channel.commandInterface();
        const char* path = receiver ? ReplyHidBackend::kReceiverPath : ReplyHidBackend::kWiredPath;
        // The reply backend opens every path, so a failure here is the harness's own error and
        // aborts instead of being skipped.
        if (interface.openPath(path, true, true, true, true) != 1) std::abort();
        channel.setOpened(true);
        channel.setLinkMode(receiver ? 2 : 1);
    }

    if (flags & kDeviceTableRead) {
        device.ReadDeviceTables();
        checkKeyMaps(device.KeyMaps(), device.DeviceInfo().keyCount());
    } else {
        readTablesWithBuilders(channel);
    }

    device.ReadSettings();
    // Both indexes are checked before the group is used to pick the colours to read.
    if (device.ActiveOnboardProfile() >= kMaxOnboardProfiles) std::abort();
    const uint8_t group = device.LightSettings().customGroup;
    if (group >= kMaxCustomColourGroups) std::abort();
    std::vector<uint8_t> colours(channel.tableSize());
    ReadCustomColours(channel, colours, group);

    device.IsReceiverLinkUp();
    device.RefreshStatus();
    StatusRecord record;
    // A status record that reads must report the link the channel was opened on: 1 through the
    // receiver, 0 wired.
    if (readStatusRecord(channel, record) == kCommandOk && record.link() != (receiver ? 1 : 0)) std::abort();
}

}  // namespace norvane::fuzz

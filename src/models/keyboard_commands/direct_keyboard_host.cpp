/*
 * Gives norvane-ctl its own path to the keyboard, over the HID interfaces, without the running
 * program. The constructor sets the device object up from the keyboard's row of the type table.
 * connect scans the interfaces and opens the command link once, taking the wired interface over
 * the receiver. keyboard then synchronises the device with the keyboard and the selected profile
 * the first time it is asked. The profile list is read lazily, and only once a data folder is
 * known. The destructor closes the command link, whether or not connect ever opened it.
 */
#include "models/keyboard_commands/direct_keyboard_host.h"

#include "device/command_link.h"
#include "models/device_setup.h"
#include "models/device_type_tables.h"
#include "models/keyboard_commands/interface_scan.h"
#include "models/movantis_keyboard_device.h"

namespace norvane::commands {
namespace {

// The keyboard's row of the type table.
size_t keyboardTypeRow()
{
    // Returns the table's size when no row is a keyboard, so callers must check the row against
    // the size before indexing, as the constructor does.
    for (size_t row = 0; row < kDeviceTypeTable.size(); ++row) {
        if (kDeviceTypeTable[row].kind == DeviceKind::Keyboard) return row;
    }
    return kDeviceTypeTable.size();
}

// The connected command interface of the kind, if the scan found one.
const InterfaceSlot* commandInterface(const InterfaceScan& scan, DeviceKind kind)
{
    // The first slot matching kind, command role and connected wins; a later matching slot is
    // never returned.
    for (const InterfaceSlot& slot : scan.slots) {
        if (slot.kind == kind && slot.role == InterfaceRole::Command && slot.connected) return &slot;
    }
    return nullptr;
}

}  // namespace

DirectKeyboardHost::DirectKeyboardHost(HidBackend& backend, DeviceFolders folders)
    : backend_(backend), folders_(std::move(folders)), device_(std::make_unique<CMovantisKeyboardDevice>(backend_, folders_))
{
    // When no keyboard row exists, identity stays default-constructed; the row check below keeps
    // kDeviceTypeTable from being indexed past its end.
    const size_t row = keyboardTypeRow();
    InterfaceSlot identity;
    for (const InterfaceSlot& slot : supportedInterfaceTable()) {
        if (row < kDeviceTypeTable.size() && slot.kind == kDeviceTypeTable[row].kind && slot.role == InterfaceRole::Command) {
            identity = slot;
            break;
        }
    }
    setUpFromTypeTable(*device_, row, identity);
}

DirectKeyboardHost::~DirectKeyboardHost()
{
    closeCommandLink(device_->commandChannel());
}

std::string DirectKeyboardHost::dataFolder()
{
    return device_->DataFolder();
}

bool DirectKeyboardHost::connect(CommandOutput& output)
{
    // connected_ is never reset, so after the first success no later call rescans the interfaces.
    if (connected_) return true;
    const InterfaceScan scan = scanInterfaces(backend_);
    if (!scan.enumerated) {
        output.fail("the HID interfaces could not be enumerated");
        return false;
    }
    const InterfaceSlot* wired = commandInterface(scan, DeviceKind::Keyboard);
    const InterfaceSlot* receiver = commandInterface(scan, DeviceKind::KeyboardReceiver);
    if (wired == nullptr && receiver == nullptr) {
        output.fail(noKeyboardMessage(scan.deniedPaths));
        return false;
    }
    // The cable wins: with both the wired keyboard and the receiver found, the wired path is
    // opened as Direct, otherwise the receiver path as Receiver.
    const InterfaceSlot& chosen = wired != nullptr ? *wired : *receiver;
    HidOpenError error = HidOpenError::None;
    if (!openCommandLink(device_->commandChannel(), chosen.path, wired != nullptr ? CommandLink::Direct : CommandLink::Receiver, error)) {
        output.fail(error == HidOpenError::PermissionDenied ? permissionMessage(chosen.path) : "cannot open " + chosen.path);
        return false;
    }
    connected_ = true;
    return true;
}

CommandChannel* DirectKeyboardHost::commandChannel(CommandOutput& output)
{
    return connect(output) ? &device_->commandChannel() : nullptr;
}

CMovantisKeyboardDevice* DirectKeyboardHost::keyboard(CommandOutput& output)
{
    if (!connect(output)) return nullptr;
    // Synchronisation happens once per host; later calls return the device without syncing again.
    if (!synchronised_) {
        if (dataFolder().empty()) {
            output.fail("the user's data folder is unknown (no home folder)");
            return nullptr;
        }
        // The profile list must be read before SyncOnConnect so the device holds the selected
        // profile's path; without a data folder the list would be empty, which is why that case
        // fails first.
        device_->SetProfilePath(list().currentProfileId());
        device_->SyncOnConnect();
        // A zero key count or an empty key list means the sync gave no layout; synchronised_ stays
        // false, so the next call tries again.
        if (device_->DeviceInfo().keyCount() == 0 || device_->KeyList().empty()) {
            output.fail("the keyboard did not tell its key layout");
            return nullptr;
        }
        synchronised_ = true;
    }
    return device_.get();
}

ProfileList& DirectKeyboardHost::list()
{
    // Without a data folder the list stays empty rather than land in the working folder.
    if (!profilesRead_ && !dataFolder().empty()) {
        profiles_.setDeviceKind(DeviceKind::Keyboard);
        profiles_.setPaths(dataFolder(), device_->DefaultProfilePath());
        profiles_.initList();
        profilesRead_ = true;
    }
    return profiles_;
}

const ProfileList& DirectKeyboardHost::profiles()
{
    return list();
}

bool DirectKeyboardHost::selectProfile(int index)
{
    return list().selectProfile(index);
}

bool DirectKeyboardHost::importProfile(const std::string& path)
{
    return list().importProfile(path);
}

}  // namespace norvane::commands

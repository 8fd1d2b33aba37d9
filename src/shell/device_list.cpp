/*
 * Keeps the main window's device models: one set of pages per device type row, made as interfaces
 * arrive. It opens and closes each device's command and event interfaces as they come and go.
 * Interface slots are the shared list of known interfaces; a receiver slot stands for its cable
 * partner, so both links of a device map to one model. switchLink moves that model's command
 * channel between the links and prefers the cable. A newly opened command link arms the model
 * item's connect timer and, on a cable, shows the item at once.
 */
#include "shell/device_list.h"

#include "controls/device_option_ui.h"
#include "controls/device_window_messages.h"
#include "device/command_builders.h"
#include "models/device_list_entry.h"
#include "models/device_type_tables.h"
#include "models/lighting/light_thread.h"
#include "models/movantis_keyboard_device.h"
#include "models/movantis_usb_device.h"
#include "platform/debug_log.h"
#include "shell/file_error.h"
#include "device/command_link.h"
#include "ui/window.h"

#include <utility>

namespace norvane {
namespace {

// Wait between opening a command link and the connect timer firing.
constexpr uint32_t kConnectDelayMs = 500;
// Wait before the first receiver-online check after switching to the receiver.
constexpr uint32_t kFirstReceiverCheckMs = 2000;

bool isReceiverKind(DeviceKind kind)
{
    return kind == DeviceKind::KeyboardReceiver || kind == DeviceKind::MouseReceiver;
}

// A receiver kind becomes the kind of the device behind it, so cable and receiver interfaces
// compare alike; other kinds stay as they are.
DeviceKind directKindOf(DeviceKind kind)
{
    if (kind == DeviceKind::KeyboardReceiver) return DeviceKind::Keyboard;
    if (kind == DeviceKind::MouseReceiver) return DeviceKind::Mouse;
    return kind;
}

bool isKeyboardKind(DeviceKind kind)
{
    return directKindOf(kind) == DeviceKind::Keyboard;
}

bool isMouseKind(DeviceKind kind)
{
    return directKindOf(kind) == DeviceKind::Mouse;
}

// Two interfaces of one device model: its command and event interfaces, by cable or receiver.
bool sameDevice(const InterfaceSlot& a, const InterfaceSlot& b)
{
    // Kinds are compared through directKindOf, so a receiver interface matches the cable interface
    // with the same ids.
    return a.vendorId == b.vendorId && a.productId == b.productId && directKindOf(a.kind) == directKindOf(b.kind);
}

// The mouse pad line may be null; then nothing is logged for a mouse pad.
void logByKind(DeviceKind kind, const char* keyboardLine, const char* mouseLine, const char* mousePadLine)
{
    if (isKeyboardKind(kind)) {
        debugLog(keyboardLine);
    } else if (isMouseKind(kind)) {
        debugLog(mouseLine);
    } else if (kind == DeviceKind::MousePad && mousePadLine != nullptr) {
        debugLog(mousePadLine);
    }
}

}  // namespace

// slotList is held by reference and must outlive the list. The selector gets a callback that
// closes the host's child windows.
DeviceList::DeviceList(ui::Window& window, DeviceListHost& host, std::vector<InterfaceSlot>& slotList, HidBackend& backend,
                       DeviceFolders folders)
    : window_(window),
      host_(host),
      slots_(slotList),
      backend_(backend),
      folders_(std::move(folders)),
      selector_(window, [&host] { host.closeChildWindows(); })
{
}

DeviceList::~DeviceList()
{
    removeAllModelPages();
}

void DeviceList::createInitialModelPages()
{
    // Only the first two rows of kDeviceTypeTable are covered. Each gets pages from its first
    // command slot with the same ids and kind. createModelPages skips rows that have a model
    // already, so repeated calls add nothing.
    for (size_t row = 0; row < 2; ++row) {
        const DeviceTypeEntry& type = kDeviceTypeTable[row];
        for (size_t slot = 0; slot < slots_.size(); ++slot) {
            const InterfaceSlot& candidate = slots_[slot];
            if (candidate.vendorId == type.vendorId && candidate.productId == type.productId && candidate.kind == type.kind &&
                candidate.role == InterfaceRole::Command) {
                createModelPages(slot, InterfaceRole::Command);
                break;
            }
        }
    }
}

void DeviceList::createModelPages(size_t slot, InterfaceRole role)
{
    // Does nothing for a slot out of range, for a slot whose ids, direct kind and role match no
    // table row, or for a row that has a model already, so each row has at most one model.
    if (slot >= slots_.size()) return;
    const InterfaceSlot& source = slots_[slot];
    const std::optional<size_t> row = findDeviceTypeRow(source.vendorId, source.productId, directKindOf(source.kind), role);
    if (!row) return;
    for (const Model& model : models_) {
        if (model.row == *row) return;
    }
    ui::SkinResult result;
    std::optional<DeviceModelPages> pages = norvane::createModelPages(window_, *row, source, backend_, folders_, &result);
    // A failed page creation is reported as a skin error, and no model is added for the row.
    if (!pages) {
        // The other models are not affected; this one has no item and is never shown.
        reportSkinError(result);
        return;
    }
    // A device that arrives while the window is hidden (started in the tray, or closed to it) does
    // not draw its picture until the window is shown again.
    pages->device->SetWindowHidden(!window_.isVisible());
    // Each keyboard gets a lighting thread of its own.
    if (auto* keyboard = dynamic_cast<CMovantisKeyboardDevice*>(pages->device.get())) {
        keyboard->SetLightingEngine(std::make_unique<lighting::LightThread>(*keyboard));
    }
    models_.push_back(Model{*row, std::move(*pages)});
}

void DeviceList::onInterfaceArrived(size_t slot)
{
    if (slot >= slots_.size()) return;
    const InterfaceSlot& arrived = slots_[slot];
    logByKind(arrived.kind, "添加一个键盘设备", "添加一个鼠标设备", "添加一个鼠标垫设备");
    // The first two models get their pages with the first device that arrives, before its own.
    createInitialModelPages();
    // When the arrived interface's device has no model yet, pages are made from the first command
    // slot with the same ids and kind. So the arrival of an event interface also creates them.
    if (modelOf(identityOf(slot)) == nullptr) {
        for (size_t first = 0; first < slots_.size(); ++first) {
            const InterfaceSlot& candidate = slots_[first];
            if (candidate.vendorId == arrived.vendorId && candidate.productId == arrived.productId &&
                candidate.kind == arrived.kind && candidate.role == InterfaceRole::Command) {
                createModelPages(first, InterfaceRole::Command);
                break;
            }
        }
    }
    if (arrived.role == InterfaceRole::Command) {
        connectCommandInterface(slot);
    } else {
        openEventInterface(slot);
    }
    host_.restoreWindow();
}

void DeviceList::onInterfaceRemoved(size_t slot)
{
    if (slot >= slots_.size()) return;
    const InterfaceSlot& removed = slots_[slot];
    logByKind(removed.kind, "删除一个键盘设备", "删除一个鼠标设备", "删除一个鼠标垫设备");
    if (removed.role == InterfaceRole::Command) {
        disconnectCommandInterface(slot);
    } else {
        closeEventInterface(slot);
    }
}

void DeviceList::connectCommandInterface(size_t slot)
{
    const InterfaceSlot& arrived = slots_[slot];
    // When the partner link is already connected and points back at this slot, no second channel
    // opens. A cable arrival switches the device to the cable; a receiver arrival is ignored.
    if (arrived.hasPartner && arrived.partnerRow < slots_.size()) {
        const InterfaceSlot& partner = slots_[arrived.partnerRow];
        if (partner.connected && partner.partnerRow == slot) {
            // The device is served through its other link already; the cable wins.
            if (!isReceiverKind(arrived.kind)) switchLink(slot);
            return;
        }
    }
    Model* model = modelOf(identityOf(slot));
    if (model == nullptr) return;
    CMovantisUSBDevice& device = *model->pages.device;
    // A channel that is already open is left as it is.
    if (device.commandChannel().opened()) return;

    const CommandLink link = isReceiverKind(arrived.kind) ? CommandLink::Receiver : CommandLink::Direct;
    HidOpenError error = HidOpenError::None;
    if (!openCommandLink(device.commandChannel(), arrived.path, link, error)) {
        // The item stays hidden; the next arrival tries again.
        debugLogf("device list: %s cannot be opened", arrived.path.c_str());
        // Only a permission failure is reported to the host; other failures are only logged.
        if (error == HidOpenError::PermissionDenied) host_.reportAccessDenied();
        return;
    }
    // The identity is set only after a successful open. For a receiver it is the partner's slot,
    // which is what modelOf matches later.
    device.SetIdentity(identityOf(slot));
    // Through the receiver the item shows only once the connect timer found the keyboard answering.
    if (link == CommandLink::Direct) selector_.showItem(itemIndexOf(*model), true, selector_.connectedItems().count == 0);
    model->pages.selectorItem->armTimer(kConnectTimer, kConnectDelayMs);
}

void DeviceList::disconnectCommandInterface(size_t slot)
{
    const InterfaceSlot& removed = slots_[slot];
    // A removed command link whose partner is still connected keeps the device. A cable removal
    // lets switchLink move to the link still connected; a receiver removal changes nothing.
    if (removed.hasPartner && removed.partnerRow < slots_.size() && slots_[removed.partnerRow].connected) {
        // Still reachable through the other link.
        if (!isReceiverKind(removed.kind)) switchLink(slot);
        return;
    }
    logByKind(removed.kind, "键盘设备丢失", "鼠标设备丢失", nullptr);
    Model* model = modelOf(identityOf(slot));
    if (model == nullptr) return;
    // A connect still pending has nothing left to connect to.
    model->pages.selectorItem->killTimer(kConnectTimer);
    closeCommandLink(model->pages.device->commandChannel());
    selector_.itemLost(itemIndexOf(*model));
}

void DeviceList::openEventInterface(size_t slot)
{
    const InterfaceSlot& arrived = slots_[slot];
    if (Model* model = modelOf(identityOf(slot))) model->pages.device->OpenEventInterface(arrived, arrived.kind);
}

void DeviceList::closeEventInterface(size_t slot)
{
    if (Model* model = modelOf(identityOf(slot))) model->pages.device->CloseEventInterface(slots_[slot].kind);
}

void DeviceList::switchLink(size_t slot)
{
    if (slot >= slots_.size()) return;
    const InterfaceSlot& changed = slots_[slot];
    if (!changed.hasPartner || changed.partnerRow >= slots_.size()) return;
    Model* model = modelOf(identityOf(slot));
    if (model == nullptr) return;

    // direct is the cable slot and receiver the receiver slot, whichever of the two changed. The
    // target is the cable whenever it is connected, otherwise the receiver.
    const size_t direct = isReceiverKind(changed.kind) ? changed.partnerRow : slot;
    const size_t receiver = direct == slot ? changed.partnerRow : slot;
    const CommandLink target = slots_[direct].connected ? CommandLink::Direct : CommandLink::Receiver;
    const InterfaceSlot& targetSlot = slots_[target == CommandLink::Direct ? direct : receiver];
    CMovantisUSBDevice& device = *model->pages.device;
    CommandChannel& channel = device.commandChannel();
    // Nothing is done when the target is not connected or the open channel already uses the target
    // link.
    if (!targetSlot.connected || (channel.opened() && channel.usesReceiver() == (target == CommandLink::Receiver))) return;

    CDeviceOptionUI& item = *model->pages.selectorItem;
    const int index = itemIndexOf(*model);
    HidOpenError error = HidOpenError::None;
    // Permission failures are reported here the same way as in connectCommandInterface.
    if (!switchCommandLink(channel, targetSlot.path, target, error)) {
        // Reachable through neither link now: shown as lost, like a removal.
        debugLogf("device list: %s cannot be opened", targetSlot.path.c_str());
        if (error == HidOpenError::PermissionDenied) host_.reportAccessDenied();
        item.killTimer(kConnectTimer);
        selector_.itemLost(index);
        return;
    }
    // On the receiver, devices with status wait for the receiver link and refresh first; then
    // configuration begins, the first online check is armed and the device syncs. On the cable,
    // the connect timer is armed and WM_WIRELESS_STATE_MSG is sent with reachable 1 for the item.
    if (target == CommandLink::Receiver) {
        if (device.HasStatus()) {
            waitForReceiverLink(channel);
            device.RefreshStatus();
        }
        BeginConfig(channel);
        item.armTimer(kReceiverOnlineTimer, kFirstReceiverCheckMs);
        device.SyncOnConnect();
    } else {
        item.armTimer(kConnectTimer, kConnectDelayMs);
        window_.sendMessage(WM_WIRELESS_STATE_MSG, index, 1);
        if (device.HasStatus()) device.RefreshStatus();
    }
}

// An unreachable item is marked lost. A reachable one is shown only when it exists and is hidden.
void DeviceList::onWirelessState(int item, bool reachable)
{
    if (!reachable) {
        debugLog("2.4gcesvdfherhue 1");
        selector_.itemLost(item);
        return;
    }
    const CDeviceOptionUI* shown = selector_.item(item);
    if (shown == nullptr || shown->isVisible()) return;
    selector_.showItem(item, true, selector_.connectedItems().count == 0);
}

void DeviceList::removeAllModelPages()
{
    // Pages are removed row by row in table order, not in the order they were made; the models are
    // dropped afterwards.
    for (size_t row = 0; row < kDeviceModelCount; ++row) {
        for (Model& model : models_) {
            if (model.row == row) removeModelPages(window_, model.pages);
        }
    }
    models_.clear();
}

std::vector<CMovantisUSBDevice*> DeviceList::devicesOfKind(DeviceKind kind) const
{
    std::vector<CMovantisUSBDevice*> devices;
    for (const Model& model : models_) {
        // The table row's kind must match exactly, so receiver kinds are not folded into their
        // direct kind here.
        if (kDeviceTypeTable[model.row].kind == kind && model.pages.device) devices.push_back(model.pages.device.get());
    }
    return devices;
}

CDevicePageUI* DeviceList::pageOf(const CMovantisUSBDevice* device) const
{
    for (const Model& model : models_) {
        if (model.pages.device.get() == device) return model.pages.devicePage;
    }
    return nullptr;
}

// A receiver slot with a partner in range stands for that partner; any other slot, or a receiver
// without one, is its own identity.
const InterfaceSlot& DeviceList::identityOf(size_t slot) const
{
    const InterfaceSlot& candidate = slots_[slot];
    if (isReceiverKind(candidate.kind) && candidate.hasPartner && candidate.partnerRow < slots_.size()) {
        return slots_[candidate.partnerRow];
    }
    return candidate;
}

DeviceList::Model* DeviceList::modelOf(const InterfaceSlot& identity)
{
    for (Model& model : models_) {
        // The first model whose device identity has the same ids and direct kind; null when there
        // is none.
        if (model.pages.device && sameDevice(model.pages.device->Identity(), identity)) return &model;
    }
    return nullptr;
}

int DeviceList::itemIndexOf(const Model& model) const
{
    // -1 for a model without a selector item.
    return model.pages.selectorItem != nullptr ? model.pages.selectorItem->itemIndex() : -1;
}

}  // namespace norvane

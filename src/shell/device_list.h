#pragma once

#include "device/hid_backend.h"
#include "device/supported_interface_table.h"
#include "models/device_folders.h"
#include "shell/device_list_selector.h"
#include "shell/device_pages/device_model_pages.h"

#include <cstddef>
#include <vector>

namespace norvane {

namespace ui {
class Window;
}

class CDevicePageUI;
class CMovantisUSBDevice;

// What the device list asks of the main window.
class DeviceListHost {
public:
    virtual ~DeviceListHost() = default;
    // The restore routine: the window comes to the front (on every arrival).
    virtual void restoreWindow() = 0;
    virtual void closeChildWindows() = 0;
    // A device interface could not be opened for lack of permission.
    virtual void reportAccessDenied() = 0;
};

// The main window's devices: one device object with its page, selector item and power page per
// device model, created once and kept; the arrival and removal of the interfaces the device scan
// reports (by index into the window's slot list), which open, switch and close the objects'
// command channels and event interfaces; and the selector. Everything runs on the UI thread, the
// arrival and removal handlers while the scan waits for them.
class DeviceList {
public:
    DeviceList(ui::Window& window, DeviceListHost& host, std::vector<InterfaceSlot>& slotList, HidBackend& backend,
               DeviceFolders folders);
    // Removes the models' pages (removeAllModelPages).
    ~DeviceList();
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;

    DeviceListSelector& selector() { return selector_; }
    const DeviceListSelector& selector() const { return selector_; }

    // The pages and objects of the mouse and keyboard models, made together at the first arrival
    // of any device (so that their items keep their order) rather than at the start: until a
    // device is present nothing shows them. Nothing for a model that has its pages already.
    void createInitialModelPages();
    // The pages of the model of the slot's device (a receiver slot maps to its direct kind) for the
    // role; nothing without a model row, or when the model has its pages already.
    void createModelPages(size_t slot, InterfaceRole role);

    void onInterfaceArrived(size_t slot);
    void onInterfaceRemoved(size_t slot);
    // Moves the device of the slot to the link that wins: the cable while its slot is connected,
    // otherwise the receiver.
    void switchLink(size_t slot);
    // WM_WIRELESS_STATE_MSG: the device of the item became unreachable (hidden) or reachable.
    void onWirelessState(int item, bool reachable);

    // Takes every model's pages down, in the order of the model table; the device objects go with
    // them (their threads stopped).
    void removeAllModelPages();

    // The device objects of a kind (1 keyboard, 2 mouse, 3 mouse pad, 7 headset), in creation order.
    std::vector<CMovantisUSBDevice*> devicesOfKind(DeviceKind kind) const;
    // The page of a device object; null for an object of no model.
    CDevicePageUI* pageOf(const CMovantisUSBDevice* device) const;

private:
    struct Model {
        size_t row = 0;
        DeviceModelPages pages;
    };

    // The slot that stands for the physical device of a slot: for a receiver slot with a partner,
    // its partner (the cable's slot), so that one device object serves both links.
    const InterfaceSlot& identityOf(size_t slot) const;
    Model* modelOf(const InterfaceSlot& identity);
    int itemIndexOf(const Model& model) const;
    void connectCommandInterface(size_t slot);
    void disconnectCommandInterface(size_t slot);
    void openEventInterface(size_t slot);
    void closeEventInterface(size_t slot);

    ui::Window& window_;
    DeviceListHost& host_;
    std::vector<InterfaceSlot>& slots_;
    HidBackend& backend_;
    DeviceFolders folders_;
    DeviceListSelector selector_;
    std::vector<Model> models_;
};

}  // namespace norvane

#pragma once

#include "device/hid_backend.h"
#include "device/supported_interface_table.h"
#include "models/device_folders.h"
#include "ui/skin_result.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace norvane {

namespace ui {
class Window;
}

class CDeviceOptionUI;
class CDevicePageUI;
class CMovantisUSBDevice;
class CMpDevicePowerUI;

// The controls of one device model in the main window and the device object behind them. The
// window's containers own the controls; the caller owns the device object (the window's device
// list of the model's kind).
struct DeviceModelPages {
    std::unique_ptr<CMovantisUSBDevice> device;
    CMpDevicePowerUI* powerPage = nullptr;   // in "device_power_switch"
    CDeviceOptionUI* selectorItem = nullptr; // in "device_select_layout", hidden
    CDevicePageUI* devicePage = nullptr;     // in "device_switch"
};

// Registers the page classes "MovantisKeyboardDevice" and "MovantisUSBDevice" and the program's
// own controls that skins place with the control factory. Registering again changes nothing.
void registerDevicePageClasses();

// Creates the pages of the device model of type table row `row` (mouse 0, keyboard 1, mouse pad 2,
// headset 3) in the window, as for the arrival of `slot`: builds the power page
// ("XML/CustomControlXML/MpDevicePower.xml"), the row's selector item and the row's device page,
// whose root class chooses the device object (the keyboard's own class for
// "MovantisKeyboardDevice"); sets the object up from the row and the slot, attaches it to its page
// and its selector item, and adds the three controls to "device_power_switch", "device_switch" and
// "device_select_layout". The selector item stays hidden until the device is connected.
//
// Nothing is added when a skin fails to build or a container is missing; the result then names
// the fault. The keyboard's lighting engine is the caller's to attach.
std::optional<DeviceModelPages> createModelPages(ui::Window& window, size_t row, const InterfaceSlot& slot,
                                                 HidBackend& backend, const DeviceFolders& folders,
                                                 ui::SkinResult* result = nullptr);

// Takes a model's pages down, in an order that is safe while its device is connected: the item is
// hidden and unlinked, the device object destroyed (which stops its threads), the page indices that
// the other selector items keep are moved down past the removed pages, and the three controls are
// removed from their containers.
void removeModelPages(ui::Window& window, DeviceModelPages& pages);

}  // namespace norvane

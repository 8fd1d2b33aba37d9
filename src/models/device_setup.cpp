/*
 * Copies a device model's row of the type and page tables into a new device object, along with the
 * interface slot it was found through.
 */
#include "models/device_setup.h"

#include "models/device_type_tables.h"
#include "models/movantis_usb_device.h"

#include <string>

namespace norvane {

void setUpFromTypeTable(CMovantisUSBDevice& device, size_t row, const InterfaceSlot& slot)
{
    // A row past the four table rows returns before any setter runs, so the object keeps
    // everything it had.
    if (row >= kDeviceModelCount) return;
    const DeviceTypeEntry& type = kDeviceTypeTable[row];
    const DevicePageEntry& page = kDevicePageTable[row];
    device.SetPageXmlPath(std::string(page.pageXml));
    device.SetKeyButtonCount(static_cast<size_t>(page.keyButtonCount));
    device.SetLedCount(static_cast<size_t>(page.ledCount));
    // Headset rows skip SetTypeTableRow, so for a headset the object's type table row stays as it
    // was.
    if (type.kind != DeviceKind::Headset) device.SetTypeTableRow(static_cast<int>(row));
    device.SetHasStatus(page.hasStatus);
    device.SetDeviceFolderName(std::string(type.folderName));
    device.SetIdentity(slot);
    // The type index is the row's i3 field: 1 for the mouse, 0 for the keyboard, 2 for the mouse
    // pad and 3 for the headset.
    device.SetTypeIndex(type.i3);
    device.SetLightLibraryName(std::string(page.lightLibraryName));
}

}  // namespace norvane

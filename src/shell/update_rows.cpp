/*
 * Keeps one update row per catalogue entry. Each refresh fills the device rows from the items of
 * the device list selector and the last row from this build's version. It then returns only the
 * rows that have a version.
 */
#include "shell/update_rows.h"

#include "controls/device_option_ui.h"
#include "models/device_catalogue.h"
#include "models/movantis_usb_device.h"
#include "shell/device_list_selector.h"

namespace norvane {
namespace {

// The firmware version the device reports in bytes 0 and 1 of its information block (low byte
// first); 0 until the block has been read.
int firmwareVersionOf(const CMovantisUSBDevice& device)
{
    // For example, bytes 0x05 and 0x01 give 0x0105.
    const auto& bytes = device.DeviceInfo().bytes;
    return bytes[0] | bytes[1] << 8;
}

}  // namespace

UpdateRowList::UpdateRowList()
{
    // The last catalogue entry becomes the software row, which refresh treats as such.
    for (const DeviceCatalogueEntry& entry : kDeviceCatalogue) rows_.push_back(UpdateRow::fromCatalogue(entry));
}

std::vector<UpdateRow> UpdateRowList::refresh(const DeviceListSelector& selector)
{
    const size_t softwareRow = rows_.size() - 1;
    for (size_t row = 0; row < softwareRow; ++row) {
        // Device rows follow the rows of the model table (mouse, keyboard, mouse pad).
        const CDeviceOptionUI* item = nullptr;
        // The scan does not stop at a match, so when several items share a row the last one wins.
        for (int index = 0; index < selector.itemCount(); ++index) {
            const CDeviceOptionUI* candidate = selector.item(index);
            if (candidate != nullptr && candidate->device() != nullptr &&
                candidate->device()->TypeTableRow() == static_cast<int>(row)) {
                item = candidate;
            }
        }
        UpdateRow& entry = rows_[row];
        CMovantisUSBDevice* device = item != nullptr ? item->device() : nullptr;
        // With no device or a closed command channel the version becomes 0, which drops the row
        // from the result, and the catalogue's link state returns.
        if (device == nullptr || !device->commandChannel().opened()) {
            entry.currentVersion = 0;
            entry.linkState = kDeviceCatalogue[row].linkState;
        } else if (!device->commandChannel().usesReceiver()) {
            // A device on the cable shows its firmware version with the catalogue's link state.
            entry.currentVersion = firmwareVersionOf(*device);
            entry.linkState = kDeviceCatalogue[row].linkState;
        } else if (item->isVisible()) {
            entry.currentVersion = firmwareVersionOf(*device);
            entry.linkState = -1;
        }
    }
    rows_[softwareRow].currentVersion = buildSoftwareVersion();

    std::vector<UpdateRow> offered;
    // Rows with version 0 are left out, so the software row is offered unless buildSoftwareVersion
    // returns 0.
    for (const UpdateRow& entry : rows_) {
        if (entry.currentVersion != 0) offered.push_back(entry);
    }
    return offered;
}

}  // namespace norvane

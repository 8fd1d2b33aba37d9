#pragma once

#include "device/supported_interface_table.h"

#include <cstddef>

namespace norvane {

class CMovantisUSBDevice;

// Gives a new device object what the type table row of its model says (page skin, key button
// and LED counts, status flag, data folder name, type index, light library) and the identity of
// the interface it was found through. Rows beyond the table leave the object as it is.
void setUpFromTypeTable(CMovantisUSBDevice& device, size_t row, const InterfaceSlot& slot);

}  // namespace norvane

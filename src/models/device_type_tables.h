#pragma once

#include "device/supported_interface_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace norvane {

// One device model the program creates a device object for: the skin of its entry in the device
// list, the controls that entry is bound to, its data folder name, four model numbers, and the
// interface (vendor, product, kind, role) that identifies it.
struct DeviceTypeEntry {
    std::string_view optionXml;
    std::string_view tabHeaderName;
    std::string_view powerSwitchName;
    std::string_view folderName;
    int i0;
    int i1;
    int i2;
    int i3;  // handed to the new device object as its type index
    uint16_t vendorId;
    uint16_t productId;
    DeviceKind kind;
    InterfaceRole role;
};

// The page of a device model, in the rows of the type table: its LED and key button counts,
// whether its status is read periodically, and the skin of the page and its light library.
struct DevicePageEntry {
    int ledCount;
    int keyButtonCount;
    bool hasStatus;
    int reserved;
    std::string_view pageXml;
    std::string_view lightLibraryName;
};

inline constexpr size_t kDeviceModelCount = 4;

// Rows: mouse, keyboard, mouse pad, headset.
extern const std::array<DeviceTypeEntry, kDeviceModelCount> kDeviceTypeTable;
extern const std::array<DevicePageEntry, kDeviceModelCount> kDevicePageTable;

// The row of the model with this interface; none for the receiver kinds, which have no row.
std::optional<size_t> findDeviceTypeRow(uint16_t vendorId, uint16_t productId, DeviceKind kind, InterfaceRole role);

}  // namespace norvane

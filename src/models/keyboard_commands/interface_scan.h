#pragma once

#include <string>
#include <vector>

#include "device/hid_backend.h"
#include "device/supported_interface_table.h"

namespace norvane::commands {

struct InterfaceScan {
    // False when the HID interfaces could not be enumerated.
    bool enumerated = false;
    // The supported interface table; the rows found are connected and carry their path.
    std::vector<InterfaceSlot> slots;
    // Interfaces of a supported device that could not be opened for lack of permission.
    std::vector<std::string> deniedPaths;
};

// One discovery pass, as the program's device scan makes it.
InterfaceScan scanInterfaces(HidBackend& backend);

}  // namespace norvane::commands

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "device/hid_device.h"
#include "device/supported_interface_table.h"

namespace norvane {

struct InterfaceDiscoveryResult {
    // False when the interfaces could not be enumerated at all; the device scan ends then.
    bool enumerated = true;
    // Slot indexes marked connected by this pass, in the order they were connected.
    std::vector<size_t> arrived;
    // Candidate paths that could not be opened for lack of permission, so that the caller can
    // tell the user how to grant access.
    std::vector<std::string> deniedPaths;
};

// True while some slot is neither connected nor holding a path: only then is a discovery pass
// worth its enumeration.
bool hasFreeSlot(const std::vector<InterfaceSlot>& slots);

// One discovery pass over the interfaces present, with the scanner, a HidDevice kept for
// scanning only. A path is opened only when its vid/pid/mi/col tags name a free slot; it is
// taken by the first free slot whose vendor, product, interface, collection, usage page and
// usage equal what the open interface reports. onArrived (optional) is called with each slot
// index at the moment the slot is connected. Does nothing when no slot is free.
InterfaceDiscoveryResult discoverInterfaces(HidDevice& scanner, std::vector<InterfaceSlot>& slots,
                                            const std::function<void(size_t)>& onArrived = {});

// The presence probe: every connected slot whose path can no longer be opened becomes free
// again; onRemoved (optional) is called with its index. Returns the indexes freed.
std::vector<size_t> probeConnectedInterfaces(HidBackend& backend, std::vector<InterfaceSlot>& slots,
                                             const std::function<void(size_t)>& onRemoved = {});

}  // namespace norvane

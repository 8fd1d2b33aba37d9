#pragma once

#include "device/hid_backend.h"
#include "models/device_folders.h"
#include "shell/hotplug_monitor.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace norvane {

// What the main window finds and talks to devices with: the HID services, the hot-plug monitor
// that wakes its device scan, and the folders of the device objects' files. The window keeps the
// backend alive for as long as a device object uses it.
struct DeviceAccess {
    std::shared_ptr<HidBackend> backend;
    // Null: the scan polls only.
    std::shared_ptr<HotplugMonitor> hotplug;
    DeviceFolders folders;
    // Only on the simulated keyboard: applies a plug command (simulation_plug_message.h) and
    // gives the answer. Unset, the window does not take plug commands at all.
    std::function<int(intptr_t action, intptr_t link)> simulatedPlug;
};

// The hardware: the kernel's hidraw nodes through libudev, udev's hot-plug events, the program's
// folders.
DeviceAccess hardwareDeviceAccess();

}  // namespace norvane

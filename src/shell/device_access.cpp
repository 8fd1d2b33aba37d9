/*
 * Builds the hardware's DeviceAccess from the hidraw backend, the udev hot-plug monitor and the
 * folders from the environment; simulatedPlug stays unset.
 */
#include "shell/device_access.h"

#include "device/linux/hidraw_backend.h"
#include "shell/hotplug_monitor_udev.h"

namespace norvane {

DeviceAccess hardwareDeviceAccess()
{
    DeviceAccess access;
    access.backend = makeLinuxHidBackend();
    access.hotplug = UdevHotplugMonitor::open();
    access.folders = DeviceFolders::fromEnvironment();
    return access;
}

}  // namespace norvane

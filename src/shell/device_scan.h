#pragma once

#include "device/hid_backend.h"
#include "device/supported_interface_table.h"
#include "platform/event.h"
#include "shell/hotplug_monitor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace norvane {

// What the device scan tells the main window. A report of an interface returns only once the
// window has handled it, so that the window's handlers read the slot list while the scan waits and
// the list needs no lock.
class DeviceScanReports {
public:
    virtual ~DeviceScanReports() = default;

    // The slot was connected, or freed again. False when the scan was told to stop before the
    // window handled the report.
    virtual bool interfaceArrived(size_t slot) = 0;
    virtual bool interfaceRemoved(size_t slot) = 0;
    // The first pass is over, whether or not it found a device.
    virtual void firstPassDone() = 0;
    // Interfaces of the supported devices that this user may not open; each path is reported once.
    virtual void interfacesDenied(const std::vector<std::string>& paths) = 0;
};

struct DeviceScanTiming {
    // The slow poll, only while no monitor reports (none was given, or it failed) or while the
    // interfaces cannot be listed: with a working monitor the scan sleeps until it reports.
    uint32_t idlePollMs = 1000;
    // After a hot-plug event the scan looks this often for settleMs more, so that an interface
    // that could not be opened at the first look (its permissions still being set) is retried soon.
    uint32_t settlePollMs = 100;
    uint32_t settleMs = 1000;
};

// The device scan thread's work, until stop is set. Each pass: the interfaces on nodes the monitor
// saw go away are freed and reported removed; then the interface discovery connects free slots,
// each reported as it is connected; after the first pass firstPassDone; then the presence probe
// frees the slots whose interface is gone, each reported removed. Between passes the scan waits for
// stop, for the monitor (which may be null) or for the next poll. A failed enumeration is tried
// again at the next poll. Logs "抓取设备线程设定退出" when it ends.
void runDeviceScan(HidBackend& backend, std::vector<InterfaceSlot>& slotList, HotplugMonitor* monitor,
                   DeviceScanReports& reports, Event& stop, const DeviceScanTiming& timing = {});

// The node of an interface path: the part before its "#", or the whole path without one.
std::string_view interfaceNodeOfPath(std::string_view path);

}  // namespace norvane

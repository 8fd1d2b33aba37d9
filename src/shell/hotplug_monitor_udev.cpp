/*
 * Wraps a udev netlink monitor filtered to the hidraw subsystem. open builds the context and then
 * the monitor, and when any step fails it releases what it has already made. The destructor
 * releases both, monitor first. takeChanges reads every queued announcement, so the socket stops
 * being readable, and keeps the device node of each "remove". Other actions are read and dropped,
 * since waking the scan is their only effect.
 */
#include "shell/hotplug_monitor_udev.h"

#include "platform/debug_log.h"

#include <fcntl.h>
#include <libudev.h>
#include <string_view>

namespace norvane {

std::unique_ptr<UdevHotplugMonitor> UdevHotplugMonitor::open()
{
    udev* context = udev_new();
    if (context == nullptr) {
        debugLog("hot plug: no udev context; the device scan polls only");
        return nullptr;
    }
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (monitor == nullptr || udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        debugLog("hot plug: udev events cannot be received; the device scan polls only");
        if (monitor != nullptr) udev_monitor_unref(monitor);
        udev_unref(context);
        return nullptr;
    }
    // takeChanges drains the socket until it is empty, which needs it not to block.
    const int fd = udev_monitor_get_fd(monitor);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<UdevHotplugMonitor>(new UdevHotplugMonitor(context, monitor));
}

UdevHotplugMonitor::UdevHotplugMonitor(udev* context, udev_monitor* monitor) : context_(context), monitor_(monitor) {}

UdevHotplugMonitor::~UdevHotplugMonitor()
{
    udev_monitor_unref(monitor_);
    udev_unref(context_);
}

int UdevHotplugMonitor::fd() const
{
    return udev_monitor_get_fd(monitor_);
}

HotplugChanges UdevHotplugMonitor::takeChanges()
{
    HotplugChanges changes;
    // udev_monitor_receive_device yields null once the non-blocking socket has nothing left, which
    // ends the loop.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        // An announcement that lacks an action or a node is skipped, as is any action other than
        // "remove".
        if (action != nullptr && node != nullptr && std::string_view(action) == "remove") {
            changes.removedNodes.emplace_back(node);
        }
        udev_device_unref(device);
    }
    return changes;
}

}  // namespace norvane

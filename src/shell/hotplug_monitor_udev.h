#pragma once

#include "shell/hotplug_monitor.h"

#include <memory>

struct udev;
struct udev_monitor;

namespace norvane {

// The kernel's hidraw nodes coming and going, as udev announces them once its rules (device
// permissions among them) have been applied. Every announcement wakes the scan: "add" and
// "remove", and also "change", which udev sends when the rules are applied anew (after the
// program's udev rule was installed, say).
class UdevHotplugMonitor final : public HotplugMonitor {
public:
    // Null when udev cannot be reached (no udev running, no netlink in a container); the scan then
    // relies on its slow poll alone.
    static std::unique_ptr<UdevHotplugMonitor> open();
    ~UdevHotplugMonitor() override;
    UdevHotplugMonitor(const UdevHotplugMonitor&) = delete;
    UdevHotplugMonitor& operator=(const UdevHotplugMonitor&) = delete;

    int fd() const override;
    HotplugChanges takeChanges() override;

private:
    UdevHotplugMonitor(udev* context, udev_monitor* monitor);

    udev* context_;
    udev_monitor* monitor_;
};

}  // namespace norvane

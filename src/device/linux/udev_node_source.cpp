/*
 * Lists the hidraw nodes through libudev: it enumerates the hidraw subsystem and records, for each
 * device, its node file, the sysfs path of its HID parent and, when present, of its USB interface
 * ancestor. Every libudev object it creates sits in a UdevPointer, so it is unreferenced on each
 * return path.
 */
#include "device/linux/udev_node_source.h"

#include <libudev.h>
#include <memory>

namespace norvane {
namespace {

// One deleter for three libudev types; overload resolution picks the matching unref call.
struct UdevDeleter {
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_enumerate* enumerate) const { udev_enumerate_unref(enumerate); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};

template <typename T>
using UdevPointer = std::unique_ptr<T, UdevDeleter>;

}  // namespace

bool UdevHidrawNodeSource::listNodes(std::vector<HidrawNode>& nodes)
{
    UdevPointer<udev> context(udev_new());
    if (!context) return false;
    UdevPointer<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0)
        return false;

    udev_list_entry* entry;
    // Devices that cannot be opened by syspath, or have no node file or no HID parent, are
    // skipped; nodes are appended to what the caller passed, and the result is true even when none
    // are found.
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get()))
    {
        UdevPointer<udev_device> device(udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!device) continue;
        // Parents belong to the child device; they are not released separately.
        const char* devnode = udev_device_get_devnode(device.get());
        udev_device* hid = udev_device_get_parent_with_subsystem_devtype(device.get(), "hid", nullptr);
        udev_device* usbInterface = udev_device_get_parent_with_subsystem_devtype(device.get(), "usb", "usb_interface");
        if (devnode == nullptr || hid == nullptr) continue;
        nodes.push_back({devnode, udev_device_get_syspath(hid), usbInterface ? udev_device_get_syspath(usbInterface) : ""});
    }
    return true;
}

}  // namespace norvane

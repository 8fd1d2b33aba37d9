#pragma once

#include <string>
#include <vector>

namespace norvane {

// Where one hidraw node and the devices above it sit: the node file and the sysfs directories
// of its HID device (uevent, report_descriptor) and of its USB interface (bInterfaceNumber;
// empty for a device not on USB).
struct HidrawNode {
    std::string devnode;
    std::string hidDirectory;
    std::string interfaceDirectory;
};

// Lists the hidraw nodes present: libudev in the program, a directory tree in tests.
class HidrawNodeSource {
public:
    virtual ~HidrawNodeSource() = default;
    // False when the nodes cannot be listed at all.
    virtual bool listNodes(std::vector<HidrawNode>& nodes) = 0;
};

}  // namespace norvane

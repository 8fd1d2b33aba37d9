#pragma once

#include <string>
#include <vector>

namespace norvane {

// What changed among the HID nodes since the monitor was last asked. A node is the part of an
// interface path before its "#" ("/dev/hidraw3" for "/dev/hidraw3#vid_320f&..."): one node carries
// every collection path of one interface.
struct HotplugChanges {
    // Nodes that went away, in the order they did. A node that comes back at once under the same
    // name is listed too, so that the device scan drops the interfaces opened on the old one.
    std::vector<std::string> removedNodes;
};

// Tells the device scan that HID nodes came or went, so that it looks at once instead of waiting
// for its next slow poll. Used by the scan thread only.
class HotplugMonitor {
public:
    virtual ~HotplugMonitor() = default;

    // Readable (for poll) while changes wait to be taken.
    virtual int fd() const = 0;
    // Takes the waiting changes; fd() is no longer readable until the next one.
    virtual HotplugChanges takeChanges() = 0;
};

}  // namespace norvane

#pragma once

#include "device/linux/hidraw_node.h"

namespace norvane {

// The hidraw nodes as libudev lists them: subsystem "hidraw", the "hid" parent device and the
// "usb_interface" ancestor.
class UdevHidrawNodeSource : public HidrawNodeSource {
public:
    bool listNodes(std::vector<HidrawNode>& nodes) override;
};

}  // namespace norvane

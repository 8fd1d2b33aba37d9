#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/hid_backend.h"
#include "device/hid_report_descriptor.h"
#include "device/linux/hidraw_node.h"

namespace norvane {

// What sysfs tells of a hidraw node, read from plain files so that a fixture tree can stand in.
struct HidrawNodeInfo {
    HidAttributes attributes;
    std::optional<uint16_t> interfaceNumber;
    std::vector<uint8_t> reportDescriptor;
    HidReportDescriptor parsed;
};

// Nothing when the HID device's identity or report descriptor cannot be read.
std::optional<HidrawNodeInfo> readHidrawNodeInfo(const HidrawNode& node);

// The interface paths of a node: one per top-level collection when it has several (tagged
// "&colNN", numbered from 1 in descriptor order), otherwise one without a collection tag, for
// example "/dev/hidraw3#vid_320f&pid_5055&mi_01&col04". None for an unusable descriptor.
std::vector<std::string> hidrawInterfacePaths(const HidrawNode& node, const HidrawNodeInfo& info);

// The node file an interface path names: the path up to its "#".
std::string_view hidrawNodeOfPath(std::string_view path);

}  // namespace norvane

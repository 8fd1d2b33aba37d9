#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/hid_backend.h"
#include "device/linux/hidraw_node.h"

namespace norvane {

// The HID interfaces of the kernel's hidraw nodes. Every top-level collection of a node is an
// interface path of its own; opening one opens the node, and HidDevice passes on only that
// collection's input reports.
class HidrawBackend : public HidBackend {
public:
    explicit HidrawBackend(std::unique_ptr<HidrawNodeSource> nodes);

    std::unique_ptr<HidEnumeration> beginEnumeration() override;
    std::unique_ptr<HidConnection> open(const std::string& path, HidAccess access, HidOpenError& error) override;
    bool probe(const std::string& path) override;

private:
    std::unique_ptr<HidrawNodeSource> nodes_;
};

// The program's HID backend on Linux: hidraw nodes found through libudev.
std::unique_ptr<HidBackend> makeLinuxHidBackend();

// How an errno of open(2) on a node reads to the caller.
HidOpenError openErrorFromErrno(int error);

}  // namespace norvane

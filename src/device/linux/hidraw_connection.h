#pragma once

#include <vector>

#include "device/hid_backend.h"

namespace norvane {

// An open hidraw node. Owns the descriptor and closes it when destroyed. Reads hand over the
// report id in byte 0 always, adding a 0 for a node whose reports carry no id (hidraw gives such
// reports without one); writes pass byte 0 on as hidraw expects it.
class HidrawConnection : public HidConnection {
public:
    // fd must be open with O_NONBLOCK.
    HidrawConnection(int fd, HidAttributes attributes, std::vector<uint8_t> reportDescriptor, bool usesReportIds);
    ~HidrawConnection() override;
    HidrawConnection(const HidrawConnection&) = delete;
    HidrawConnection& operator=(const HidrawConnection&) = delete;

    HidAttributes attributes() const override { return attributes_; }
    const std::vector<uint8_t>& reportDescriptor() const override { return reportDescriptor_; }
    int readFd() const override { return fd_; }
    int writeFd() const override { return fd_; }
    IoStatus read(uint8_t* buffer, size_t length, size_t& transferred) override;
    IoStatus write(const uint8_t* data, size_t length, size_t& transferred) override;

private:
    int fd_;
    HidAttributes attributes_;
    std::vector<uint8_t> reportDescriptor_;
    bool usesReportIds_;
};

}  // namespace norvane

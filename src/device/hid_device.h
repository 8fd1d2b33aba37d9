#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/hid_backend.h"
#include "platform/event.h"

namespace norvane {

// One HID interface with time-limited, cancellable report transfers, reused across many
// open/close cycles. Results are 1 for success and 0 for failure.
class HidDevice {
public:
    explicit HidDevice(HidBackend& backend);
    ~HidDevice();
    HidDevice(const HidDevice&) = delete;
    HidDevice& operator=(const HidDevice&) = delete;

    int enumeratePaths();
    // The path at the cursor, advancing it; null when the list is empty or exhausted.
    const std::string* nextPath();
    void freePaths();

    int openPath(const std::string& path, bool read, bool write, bool overlapped, bool shareReadOnly);
    void closeDevice();
    bool isOpen() const;

    // timeoutMs may be kInfinite. transferred may be null.
    int readReport(uint8_t* buffer, uint32_t length, uint32_t* transferred, uint32_t timeoutMs);
    int writeReport(const uint8_t* buffer, uint32_t length, uint32_t* transferred, uint32_t timeoutMs);

    HidBackend& backend() { return backend_; }
    HidOpenError lastOpenError() const { return lastOpenError_; }

private:
    HidBackend& backend_;
    HidOpenError lastOpenError_ = HidOpenError::None;
};

}  // namespace norvane

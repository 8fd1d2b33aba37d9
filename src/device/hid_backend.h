#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace norvane {

struct HidAttributes {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t versionNumber = 0;
};

// Why an interface could not be opened; the tools and the window explain PermissionDenied.
enum class HidOpenError { None, NotFound, PermissionDenied, Failed };

struct HidAccess {
    bool read = false;
    bool write = false;
    bool shareReadOnly = false;
};

// One open HID interface node as the platform gives it. Transfers are non-blocking: HidDevice
// waits for readiness itself (poll on these descriptors together with its cancel event), so that
// the wait and cancel protocol is the same over every backend.
class HidConnection {
public:
    enum class IoStatus { Done, WouldBlock, Failed };

    virtual ~HidConnection() = default;

    virtual HidAttributes attributes() const = 0;
    // The node's whole report descriptor; HidDevice picks the collection its path names.
    virtual const std::vector<uint8_t>& reportDescriptor() const = 0;

    // Polled for POLLIN before read(), and for POLLOUT when write() would block.
    virtual int readFd() const = 0;
    virtual int writeFd() const = 0;

    // One report, the report id in byte 0 (0 for a node without report ids).
    virtual IoStatus read(uint8_t* buffer, size_t length, size_t& transferred) = 0;
    virtual IoStatus write(const uint8_t* data, size_t length, size_t& transferred) = 0;
};

// One pass over the HID interfaces present, addressed by index like the platform enumerator.
class HidEnumeration {
public:
    enum class Status { Ok, Skip, End, Failed };

    virtual ~HidEnumeration() = default;
    // Ok fills path; Skip: no path at this index, go on; End: no more; Failed: abandon the pass.
    virtual Status pathAt(uint32_t index, std::string& path) = 0;
};

// The platform's HID services: the Linux hidraw backend and the simulated keyboard implement it.
class HidBackend {
public:
    virtual ~HidBackend() = default;

    // Null when the pass cannot start.
    virtual std::unique_ptr<HidEnumeration> beginEnumeration() = 0;
    // Null on failure, with the reason in error.
    virtual std::unique_ptr<HidConnection> open(const std::string& path, HidAccess access, HidOpenError& error) = 0;
    // The presence probe of the device scan: can the path still be opened (without access)?
    virtual bool probe(const std::string& path) = 0;
};

}  // namespace norvane

#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/hid_backend.h"
#include "device/hid_input_report.h"
#include "device/hid_report_descriptor.h"
#include "platform/event.h"

namespace norvane {

// One HID interface with time-limited, cancellable report transfers, reused across many
// open/close cycles. Results are 1 for success and 0 for failure.
//
// Transfers are made by one thread at a time; closeDevice and openPath may be called from another
// thread while a transfer waits: they cancel it and wait until it has returned before the
// interface is released.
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
    // Entries the path list has room for (0 without a list): 8 at first, doubled as it fills.
    uint32_t pathCapacity() const { return pathCapacity_; }

    int openPath(const std::string& path, bool read, bool write, bool overlapped, bool shareReadOnly);
    void closeDevice();
    bool isOpen() const;

    // timeoutMs may be kInfinite. transferred may be null. A read passes on only the input
    // reports of the opened collection; others are dropped while the wait goes on.
    int readReport(uint8_t* buffer, uint32_t length, uint32_t* transferred, uint32_t timeoutMs);
    int writeReport(const uint8_t* buffer, uint32_t length, uint32_t* transferred, uint32_t timeoutMs);

    // Decodes an input report of the opened collection into inputItems(); returns a
    // HIDP_STATUS_ code. The accessors below and this decoding belong to the thread that
    // opens and reads the device.
    uint32_t unpackInputReport(const uint8_t* report, uint32_t length);

    // Cuts a waiting transfer short; it returns 0. Signalled with no transfer waiting, it stays
    // set and the next transfer returns 0 at once.
    Event& cancelEvent() { return cancel_; }

    HidBackend& backend() { return backend_; }
    HidOpenError lastOpenError() const { return lastOpenError_; }

    // What the last successful openPath read; empty or zero while closed.
    const std::string& path() const { return path_; }
    const HidAttributes& attributes() const { return attributes_; }
    const HidCaps& caps() const { return caps_; }
    const std::vector<HidButtonCaps>& inputButtonCaps() const { return collection_.inputButtonCaps; }
    const std::vector<HidValueCaps>& inputValueCaps() const { return collection_.inputValueCaps; }
    const std::vector<HidReportItem>& inputItems() const { return inputItems_; }
    uint32_t interfaceNumber() const { return interfaceNumber_; }
    uint32_t collectionNumber() const { return collectionNumber_; }

private:
    // What a transfer needs of an open interface; shared with the transfer so that a close from
    // another thread never frees it under a waiting poll.
    struct OpenInterface {
        std::unique_ptr<HidConnection> connection;
        // The report ids passed on by reads; none: every input report of the node.
        std::optional<std::vector<uint8_t>> inputReportIds;
    };
    // One of readBuffer and writeData is given: it says which way the report goes.
    int transfer(uint8_t* readBuffer, const uint8_t* writeData, uint32_t length, uint32_t* transferred, uint32_t timeoutMs);
    int waitAndTransfer(OpenInterface& open, uint8_t* readBuffer, const uint8_t* writeData, size_t length, size_t& count,
                        uint32_t timeoutMs);
    // Detaches the open interface, cancels transfers still using it and waits for them to return.
    void releaseInterface();

    HidBackend& backend_;
    HidOpenError lastOpenError_ = HidOpenError::None;

    std::vector<std::optional<std::string>> paths_;
    uint32_t pathCapacity_ = 0;
    uint32_t pathCursor_ = 0;

    std::string path_;
    HidAttributes attributes_;
    HidCaps caps_;
    HidCollection collection_;
    std::vector<HidReportItem> inputItems_;
    uint32_t interfaceNumber_ = 0;
    uint32_t collectionNumber_ = 0;

    Event cancel_{Event::Reset::Automatic};
    mutable std::mutex stateMutex_;
    std::condition_variable transfersDone_;
    std::shared_ptr<OpenInterface> open_;
    int transfersInProgress_ = 0;
};

}  // namespace norvane

#include "device/hid_device.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>

#include "device/hex_tag.h"
#include "platform/debug_log.h"

namespace norvane {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left for poll: -1 without limit, rounded up so that a wait never spins on a
// fraction of a millisecond.
int remainingMs(Clock::time_point start, uint32_t timeoutMs)
{
    if (timeoutMs == kInfinite) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(start + std::chrono::milliseconds(timeoutMs) - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

const char* openErrorName(HidOpenError error)
{
    switch (error) {
    case HidOpenError::None: return "none";
    case HidOpenError::NotFound: return "not found";
    case HidOpenError::PermissionDenied: return "permission denied";
    case HidOpenError::Failed: return "failed";
    }
    return "failed";
}

}  // namespace

HidDevice::HidDevice(HidBackend& backend) : backend_(backend) {}

HidDevice::~HidDevice()
{
    closeDevice();
    freePaths();
}

int HidDevice::enumeratePaths()
{
    freePaths();
    std::unique_ptr<HidEnumeration> enumeration = backend_.beginEnumeration();
    if (!enumeration) return 0;
    for (uint32_t index = 0;; ++index) {
        if (index == pathCapacity_) {
            pathCapacity_ = std::max(pathCapacity_, 4u) * 2;
            paths_.reserve(pathCapacity_);
        }
        std::string path;
        switch (enumeration->pathAt(index, path)) {
        case HidEnumeration::Status::Ok: paths_.emplace_back(std::move(path)); break;
        case HidEnumeration::Status::Skip: paths_.emplace_back(std::nullopt); break;
        case HidEnumeration::Status::End: return 1;
        case HidEnumeration::Status::Failed: freePaths(); return 0;
        }
    }
}

const std::string* HidDevice::nextPath()
{
    // A skipped index holds no path; the walk goes on to the next one that does.
    while (pathCursor_ < paths_.size()) {
        const std::optional<std::string>& entry = paths_[pathCursor_++];
        if (entry) return &*entry;
    }
    return nullptr;
}

void HidDevice::freePaths()
{
    paths_.clear();
    paths_.shrink_to_fit();
    pathCapacity_ = 0;
    pathCursor_ = 0;
}

// Every transfer here is bounded and cancellable, so the overlapped option changes nothing.
int HidDevice::openPath(const std::string& path, bool read, bool write, bool, bool shareReadOnly)
{
    closeDevice();
    lastOpenError_ = HidOpenError::None;
    if (!read && !write) {
        lastOpenError_ = HidOpenError::Failed;
        return 0;
    }

    HidOpenError error = HidOpenError::None;
    std::unique_ptr<HidConnection> connection = backend_.open(path, HidAccess{read, write, shareReadOnly}, error);
    if (!connection) {
        lastOpenError_ = error == HidOpenError::None ? HidOpenError::Failed : error;
        debugLogf("HID open failed (%s): %s", openErrorName(lastOpenError_), path.c_str());
        return 0;
    }

    HidReportDescriptor descriptor = parseReportDescriptor(connection->reportDescriptor());
    const uint16_t collectionNumber = parseHexTag(path, kCollectionTag);
    if (descriptor.collections.empty() || collectionNumber > descriptor.collections.size()) {
        lastOpenError_ = HidOpenError::Failed;
        debugLogf("HID open failed (no usable report descriptor for collection %u): %s", collectionNumber, path.c_str());
        return 0;
    }

    // A path without a collection tag stands for the whole node: the first collection describes
    // it and every report passes.
    auto open = std::make_shared<OpenInterface>();
    collection_ = std::move(descriptor.collections[collectionNumber == 0 ? 0 : collectionNumber - 1]);
    if (collectionNumber != 0 && descriptor.usesReportIds) open->inputReportIds = collection_.inputReportIds;
    attributes_ = connection->attributes();
    open->connection = std::move(connection);

    path_ = path;
    caps_ = collection_.caps;
    inputItems_ = buildInputItems(collection_);
    interfaceNumber_ = parseHexTag(path, kInterfaceTag);
    collectionNumber_ = collectionNumber;

    std::lock_guard lock(stateMutex_);
    open_ = std::move(open);
    return 1;
}

void HidDevice::closeDevice()
{
    releaseInterface();
    path_.clear();
    attributes_ = {};
    caps_ = {};
    collection_ = {};
    inputItems_.clear();
    interfaceNumber_ = 0;
    collectionNumber_ = 0;
}

void HidDevice::releaseInterface()
{
    std::shared_ptr<OpenInterface> released;
    std::unique_lock lock(stateMutex_);
    released = std::move(open_);
    if (transfersInProgress_ == 0) return;

    // The signal is re-sent until every transfer has returned: an automatic event wakes one
    // waiter, and a transfer may be just about to start its wait.
    while (transfersInProgress_ > 0) {
        cancel_.set();
        transfersDone_.wait_for(lock, std::chrono::milliseconds(10));
    }
    // A signal no transfer took would cancel the first transfer of the next open.
    cancel_.reset();
}

bool HidDevice::isOpen() const
{
    std::lock_guard lock(stateMutex_);
    return open_ != nullptr;
}

int HidDevice::readReport(uint8_t* buffer, uint32_t length, uint32_t* transferred, uint32_t timeoutMs)
{
    return transfer(buffer, nullptr, length, transferred, timeoutMs);
}

int HidDevice::writeReport(const uint8_t* buffer, uint32_t length, uint32_t* transferred, uint32_t timeoutMs)
{
    return transfer(nullptr, buffer, length, transferred, timeoutMs);
}

int HidDevice::transfer(uint8_t* readBuffer, const uint8_t* writeData, uint32_t length, uint32_t* transferred,
                        uint32_t timeoutMs)
{
    if (transferred) *transferred = 0;
    std::shared_ptr<OpenInterface> open;
    {
        std::lock_guard lock(stateMutex_);
        if (!open_) return 0;
        open = open_;
        ++transfersInProgress_;
    }

    size_t count = 0;
    const bool hasBuffer = (readBuffer != nullptr || writeData != nullptr) && length > 0;
    const int result = hasBuffer ? waitAndTransfer(*open, readBuffer, writeData, length, count, timeoutMs) : 0;
    if (transferred) *transferred = static_cast<uint32_t>(count);

    {
        std::lock_guard lock(stateMutex_);
        --transfersInProgress_;
    }
    transfersDone_.notify_all();
    return result;
}

int HidDevice::waitAndTransfer(OpenInterface& open, uint8_t* readBuffer, const uint8_t* writeData, size_t length,
                               size_t& count, uint32_t timeoutMs)
{
    HidConnection& connection = *open.connection;
    const bool reading = readBuffer != nullptr;
    const short ready = reading ? POLLIN : POLLOUT;
    const Clock::time_point start = Clock::now();

    if (!reading) {
        // A node that takes the report at once is not waited for: hidraw nodes are always
        // writable to poll, so the poll would only cost a system call. A node that cannot take it
        // yet is waited for below, together with the cancel event.
        const HidConnection::IoStatus status = connection.write(writeData, length, count);
        if (status == HidConnection::IoStatus::Done) return 1;
        count = 0;
        if (status == HidConnection::IoStatus::Failed) return 0;
    }

    for (;;) {
        const int waitMs = remainingMs(start, timeoutMs);
        pollfd entries[2] = {{cancel_.fd(), POLLIN, 0}, {reading ? connection.readFd() : connection.writeFd(), ready, 0}};
        const int polled = ::poll(entries, 2, waitMs);
        if (polled < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if ((entries[0].revents & POLLIN) && cancel_.wait(0)) return 0;
        if (polled == 0) {
            if (waitMs == 0) return 0;
            continue;
        }

        const short events = entries[1].revents;
        const bool broken = events & (POLLERR | POLLHUP | POLLNVAL);
        // Data that arrived before a hang-up is still read; nothing is written to a node that hung up.
        if (!(events & ready) || (broken && !reading)) {
            if (broken) return 0;
            continue;
        }

        const HidConnection::IoStatus status =
            reading ? connection.read(readBuffer, length, count) : connection.write(writeData, length, count);
        if (status == HidConnection::IoStatus::Failed) {
            count = 0;
            return 0;
        }
        if (status == HidConnection::IoStatus::WouldBlock) continue;
        if (reading && open.inputReportIds &&
            (count == 0 || std::find(open.inputReportIds->begin(), open.inputReportIds->end(), readBuffer[0]) ==
                               open.inputReportIds->end())) {
            // A report of another collection of the same node: not ours, keep waiting.
            count = 0;
            continue;
        }
        return 1;
    }
}

uint32_t HidDevice::unpackInputReport(const uint8_t* report, uint32_t length)
{
    return norvane::unpackInputReport(collection_, inputItems_, report, length);
}

}  // namespace norvane

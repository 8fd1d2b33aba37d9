/*
 * Serves one open interface path of the simulated keyboard. A command write goes straight to the
 * keyboard under the keyboard's lock, and the keyboard answers through deliver, which queues each
 * report with the time it becomes readable. read returns only the head once it is due, then moves
 * the ready signal on to the next head.
 */
#include "sim/simulated_connection.h"

#include <algorithm>
#include <mutex>
#include <sys/eventfd.h>
#include <unistd.h>

#include "sim/rt_c350_descriptors.h"
#include "sim/simulated_keyboard.h"

namespace norvane::sim {

SimulatedConnection::SimulatedConnection(SimulatedKeyboard& keyboard, const InterfacePath& path, HidAccess access)
    : keyboard_(&keyboard), path_(path), access_(access), writeReadyFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

SimulatedConnection::~SimulatedConnection()
{
    // keyboard_ is null after detach, when the keyboard is gone and its mutex must not be touched.
    if (keyboard_) {
        std::lock_guard lock(keyboard_->mutex_);
        keyboard_->forget(this);
    }
    if (writeReadyFd_ >= 0) ::close(writeReadyFd_);
}

HidAttributes SimulatedConnection::attributes() const
{
    if (path_.link == Link::Wired) return {kVendorId, kKeyboardProductId, 0x0103};
    return {kVendorId, kReceiverProductId, 0x0101};
}

const std::vector<uint8_t>& SimulatedConnection::reportDescriptor() const
{
    return path_.interfaceNumber == 0 ? bootKeyboardDescriptor() : vendorInterfaceDescriptor();
}

bool SimulatedConnection::receives(uint8_t reportId) const
{
    return path_.interfaceNumber == 1 && path_.collection == reportId;
}

HidConnection::IoStatus SimulatedConnection::read(uint8_t* buffer, size_t length, size_t& transferred)
{
    transferred = 0;
    if (!keyboard_) return IoStatus::Failed;
    std::lock_guard lock(keyboard_->mutex_);
    if (!connected_ || !access_.read) return IoStatus::Failed;

    // Only the head is checked, so a report queued behind it waits even when its own time has
    // passed.
    if (pending_.empty() || pending_.front().readyAt > ReadySignal::now()) return IoStatus::WouldBlock;
    const PendingReport& head = pending_.front();
    // Like hidraw, a buffer shorter than the report receives its beginning.
    transferred = std::min(length, head.length);
    std::copy_n(head.bytes.begin(), transferred, buffer);
    pending_.pop_front();
    if (pending_.empty()) {
        ready_.clear();
    } else {
        ready_.setAt(pending_.front().readyAt);
    }
    return IoStatus::Done;
}

HidConnection::IoStatus SimulatedConnection::write(const uint8_t* data, size_t length, size_t& transferred)
{
    transferred = 0;
    if (!keyboard_) return IoStatus::Failed;
    std::lock_guard lock(keyboard_->mutex_);
    if (!connected_ || !access_.write || path_.collection != kCommandCollection) return IoStatus::Failed;
    // Only a whole command report starting with report id 4 is accepted; any other length fails
    // outright.
    if (length != kCommandReportSize || data[0] != kCommandReportId) return IoStatus::Failed;

    CommandReport request;
    std::copy_n(data, kCommandReportSize, request.begin());
    keyboard_->receiveRequest(*this, request);
    transferred = length;
    return IoStatus::Done;
}

void SimulatedConnection::deliver(const uint8_t* report, size_t length, int64_t readyAt)
{
    // A disconnected or full queue drops the report without a trace; longer reports are cut to
    // kCommandReportSize.
    if (!connected_ || pending_.size() == kMaxPending) return;
    PendingReport entry{{}, std::min(length, kCommandReportSize), readyAt};
    std::copy_n(report, entry.length, entry.bytes.begin());
    pending_.push_back(entry);
    // Only an empty queue needs the signal set here, since otherwise it already follows the older
    // head.
    if (pending_.size() == 1) ready_.setAt(readyAt);
}

void SimulatedConnection::disconnect()
{
    connected_ = false;
    pending_.clear();
    // Time 0 makes the descriptor readable at once, so a waiting poll wakes and its read then
    // fails.
    ready_.setAt(0);
}

void SimulatedConnection::detach()
{
    disconnect();
    // With the pointer cleared, read and write fail before locking and the destructor skips
    // forget.
    keyboard_ = nullptr;
}

}  // namespace norvane::sim

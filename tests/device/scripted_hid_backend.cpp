/*
 * Scripted HID backend for command-channel tests. Each opened Connection reports fixed attributes
 * and the vendor descriptor and keeps a queue of replies whose count is mirrored in an eventfd.
 * Writes go through take(): it numbers the attempt, applies any fault injected for that number,
 * records the packet and its path, and queues an answer built from the data set for the packet's
 * command byte. A vanish fault makes every later write, read, open and probe fail. All shared
 * state is guarded by mutex_; the one-shot duringNextWrite action runs outside that lock.
 */
#include "scripted_hid_backend.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <sys/eventfd.h>
#include <unistd.h>

#include "sim/rt_c350_descriptors.h"

namespace norvane::testing {

class ScriptedHidBackend::Connection : public HidConnection {
public:
    Connection(ScriptedHidBackend& backend, std::string path)
        : backend_(backend),
          path_(std::move(path)),
          readFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE)),
          writeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
    }
    ~Connection() override
    {
        ::close(readFd_);
        ::close(writeFd_);
    }

    HidAttributes attributes() const override
    {
        // Only the receiver path reports product 0x50EC; any other path answers as 0x5055.
        const bool receiver = path_ == kReceiverPath;
        return {0x320F, static_cast<uint16_t>(receiver ? 0x50EC : 0x5055), 0x0100};
    }
    const std::vector<uint8_t>& reportDescriptor() const override { return sim::vendorInterfaceDescriptor(); }
    int readFd() const override { return readFd_; }
    int writeFd() const override { return writeFd_; }

    IoStatus read(uint8_t* buffer, size_t length, size_t& transferred) override
    {
        transferred = 0;
        std::lock_guard lock(backend_.mutex_);
        // Once the backend has vanished, reads fail even if replies are still queued.
        if (backend_.vanished_) return IoStatus::Failed;
        if (replies_.empty()) return IoStatus::WouldBlock;
        uint64_t counter;
        // Takes one count off the eventfd for the reply about to be removed.
        [[maybe_unused]] auto consumed = ::read(readFd_, &counter, sizeof counter);
        const std::vector<uint8_t> reply = std::move(replies_.front());
        replies_.pop_front();
        // A reply longer than the buffer is cut to the buffer's length.
        transferred = std::min(length, reply.size());
        std::memcpy(buffer, reply.data(), transferred);
        return IoStatus::Done;
    }

    IoStatus write(const uint8_t* data, size_t length, size_t& transferred) override
    {
        transferred = 0;
        // Failure from take() means the device vanished; nothing counts as written.
        if (!backend_.take(*this, data, length)) return IoStatus::Failed;
        transferred = length;
        return IoStatus::Done;
    }

    // Called with the backend's mutex held.
    void queue(std::vector<uint8_t> reply)
    {
        replies_.push_back(std::move(reply));
        signalReadable();
    }
    void signalReadable()
    {
        uint64_t one = 1;
        // Also used on its own to wake a waiting reader after a vanish, so its read returns
        // Failed.
        [[maybe_unused]] auto written = ::write(readFd_, &one, sizeof one);
    }
    const std::string& path() const { return path_; }

private:
    ScriptedHidBackend& backend_;
    std::string path_;
    int readFd_;
    int writeFd_;
    std::deque<std::vector<uint8_t>> replies_;
};

// Access mode and path are not checked: any path opens unless the backend has vanished.
std::unique_ptr<HidConnection> ScriptedHidBackend::open(const std::string& path, HidAccess, HidOpenError& error)
{
    std::lock_guard lock(mutex_);
    if (vanished_) {
        error = HidOpenError::NotFound;
        return nullptr;
    }
    error = HidOpenError::None;
    return std::make_unique<Connection>(*this, path);
}

bool ScriptedHidBackend::probe(const std::string&)
{
    std::lock_guard lock(mutex_);
    return !vanished_;
}

// Faults are keyed by the 0-based write attempt number, which also counts writes after a vanish. A
// second inject for the same number replaces the first.
void ScriptedHidBackend::inject(size_t packetIndex, PacketFault fault)
{
    std::lock_guard lock(mutex_);
    faults_[packetIndex] = fault;
}

void ScriptedHidBackend::duringNextWrite(std::function<void()> action)
{
    std::lock_guard lock(mutex_);
    // The action runs once, at the start of the next write, and is then cleared.
    duringWrite_ = std::move(action);
}

void ScriptedHidBackend::setReadData(uint8_t command, std::vector<uint8_t> data)
{
    std::lock_guard lock(mutex_);
    readData_[command] = std::move(data);
}

std::vector<Packet> ScriptedHidBackend::written() const
{
    std::lock_guard lock(mutex_);
    return written_;
}

std::vector<std::string> ScriptedHidBackend::writtenPaths() const
{
    std::lock_guard lock(mutex_);
    return writtenPaths_;
}

bool ScriptedHidBackend::openChannel(CommandChannel& channel, int mode)
{
    // Mode 2 opens the receiver interface on kReceiverPath; any other mode opens the command
    // interface on kDirectPath.
    const bool receiver = mode == 2;
    HidDevice& device = receiver ? channel.receiverInterface() : channel.commandInterface();
    // openPath must return exactly 1 for the channel to be marked open.
    if (device.openPath(receiver ? kReceiverPath : kDirectPath, true, true, true, false) != 1) return false;
    channel.setOpened(true);
    channel.setLinkMode(mode);
    return true;
}

Packet ScriptedHidBackend::answerFor(const Packet& request) const
{
    Packet reply{};
    // The reply echoes the first 7 request bytes, including the command byte at index 3.
    std::copy_n(request.begin(), 7, reply.begin());
    const auto data = readData_.find(request[3]);
    // With no data set for the command, the reply is only the echo with the rest zeroed.
    if (data == readData_.end()) return reply;
    // The address is little-endian in bytes 5 and 6: 0x10, 0x01 gives 0x0110.
    const size_t address = request[5] | request[6] << 8;
    // The whole payload, not only the asked length: a builder must copy out no more than it asked for.
    for (size_t i = 0; i < 56 && address + i < data->second.size(); ++i) reply[8 + i] = data->second[address + i];
    return reply;
}

bool ScriptedHidBackend::take(Connection& connection, const uint8_t* data, size_t length)
{
    std::function<void()> action;
    {
        std::lock_guard lock(mutex_);
        // Taking the action under the lock and running it after releasing the lock lets it call
        // other members that lock mutex_.
        action.swap(duringWrite_);
    }
    if (action) action();

    std::lock_guard lock(mutex_);
    // Numbered before the vanish check, so failed attempts use up fault numbers too.
    const size_t index = attempts_++;
    const auto found = faults_.find(index);
    const PacketFault fault = found == faults_.end() ? PacketFault{} : found->second;
    if (vanished_ || fault.kind == PacketFault::Kind::VanishOnWrite) {
        vanished_ = true;
        connection.signalReadable();
        return false;
    }

    Packet request{};
    // Longer writes are cut to the packet size; shorter ones are zero-filled.
    std::memcpy(request.data(), data, std::min(length, request.size()));
    written_.push_back(request);
    writtenPaths_.push_back(connection.path());

    Packet reply = answerFor(request);
    using Kind = PacketFault::Kind;
    switch (fault.kind) {
    case Kind::Silent:
        // Recorded, but no reply is queued.
        return true;
    case Kind::VanishBeforeReply:
        // The write succeeds, then the device is gone: the woken reader gets Failed.
        vanished_ = true;
        connection.signalReadable();
        return true;
    case Kind::StaleFirst: {
        Packet stale{};
        stale[0] = 0x04;
        stale[3] = 0x1A;
        std::fill(stale.begin() + 8, stale.end(), 0xEE);
        // At least one stale packet, or fault.value of them, is queued ahead of the real reply.
        for (int i = 0; i < std::max<int>(fault.value, 1); ++i) connection.queue({stale.begin(), stale.end()});
        break;
    }
    case Kind::Status:
        // Overrides the status byte of the real reply.
        reply[7] = fault.value;
        break;
    case Kind::UnreachableFirst: {
        // A copy of the reply with byte 3 changed is queued ahead of the real reply.
        Packet unreachable = reply;
        unreachable[3] = 0xAA;
        connection.queue({unreachable.begin(), unreachable.end()});
        break;
    }
    case Kind::ShortReply:
        // Only the first fault.value bytes are queued, and no full reply follows.
        connection.queue({reply.begin(), reply.begin() + fault.value});
        return true;
    default:
        break;
    }
    connection.queue({reply.begin(), reply.end()});
    return true;
}

}  // namespace norvane::testing

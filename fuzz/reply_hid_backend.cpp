/*
 * Stands in for a keyboard connection by answering each read with what the reply source gives for
 * the last report written. ReplyHidBackend::open hands every path such a connection, and each one
 * shares the backend's source. A single eventfd serves as both the read and the write descriptor,
 * so polling never blocks.
 */
#include "reply_hid_backend.h"

#include "sim/rt_c350_descriptors.h"

#include <algorithm>
#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>

namespace norvane::fuzz {
namespace {

class ReplyConnection : public HidConnection {
public:
    // The eventfd starts with a count of 1 and is never read, so it stays ready.
    explicit ReplyConnection(ReplyHidBackend::ReplySource& source)
        : source_(source), readyFd_(::eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK))
    {
    }
    ~ReplyConnection() override { ::close(readyFd_); }

    HidAttributes attributes() const override { return {0x320F, 0x5055, 0x0100}; }
    const std::vector<uint8_t>& reportDescriptor() const override { return sim::vendorInterfaceDescriptor(); }
    // An eventfd that holds a count is always readable and writable: no transfer ever waits.
    int readFd() const override { return readyFd_; }
    int writeFd() const override { return readyFd_; }

    // A source with nothing left gives Failed with 0 bytes. Otherwise the reply is cut to the
    // buffer: an 80-byte reply into a 64-byte buffer gives 64, and an empty reply gives Done with
    // 0.
    IoStatus read(uint8_t* buffer, size_t length, size_t& transferred) override
    {
        transferred = 0;
        const std::optional<std::vector<uint8_t>> reply = source_(lastRequest_);
        if (!reply) return IoStatus::Failed;
        transferred = std::min(length, reply->size());
        if (transferred > 0) std::memcpy(buffer, reply->data(), transferred);
        return IoStatus::Done;
    }

    // The stored request is zeroed first, so a 10-byte write leaves bytes 10 to 63 at zero. The
    // full length is reported as written even when more than 64 bytes were cut.
    IoStatus write(const uint8_t* data, size_t length, size_t& transferred) override
    {
        lastRequest_ = {};
        std::memcpy(lastRequest_.data(), data, std::min(length, lastRequest_.size()));
        transferred = length;
        return IoStatus::Done;
    }

private:
    // A reference into the backend, so a connection must not outlive the backend that opened it.
    ReplyHidBackend::ReplySource& source_;
    int readyFd_;
    CommandReport lastRequest_{};
};

}  // namespace

// Path and access are ignored and opening never fails.
std::unique_ptr<HidConnection> ReplyHidBackend::open(const std::string&, HidAccess, HidOpenError& error)
{
    error = HidOpenError::None;
    return std::make_unique<ReplyConnection>(source_);
}

}  // namespace norvane::fuzz

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "device/hid_device.h"

namespace norvane {

// The configuration traffic of one keyboard: one 64-byte request written to its vendor collection,
// one 64-byte reply read back, over the wired interface or the interface of its 2.4 GHz receiver.
// Serialises the threads that talk to the keyboard and logs every exchange.
class CommandChannel {
public:
    static constexpr uint16_t kMaxTableSize = 512;
    static constexpr uint8_t kDirectChunkSize = 56;
    static constexpr uint8_t kReceiverChunkSize = 24;

    explicit CommandChannel(HidBackend& backend);
    CommandChannel(const CommandChannel&) = delete;
    CommandChannel& operator=(const CommandChannel&) = delete;

    // Writes the request (padded with zeros or cut to 64 bytes) and reads its reply into reply
    // (replyLength bytes, 64 in practice); transferred receives the byte count of the last read.
    // Result: 1, 0 (not opened, no reply), -1 (write failed), -101 (keyboard behind the receiver
    // unreachable).
    int transact(const uint8_t* request, size_t requestLength, uint8_t* reply, size_t replyLength,
                 uint32_t* transferred);
    // The same without logging and with a 500 ms limit through the receiver: streamed light frames.
    int transactQuiet(const uint8_t* request, size_t requestLength, uint8_t* reply, size_t replyLength,
                      uint32_t* transferred);

    // 2 selects the receiver (24-byte chunks); any other mode the direct link (56-byte chunks).
    void setLinkMode(int mode);
    // 1 and the new size when n <= 512, else 0 and unchanged.
    int setTableSize(uint32_t n);

    uint16_t tableSize() const { return tableSize_.load(std::memory_order_relaxed); }
    uint8_t chunkSize() const { return chunkSize_.load(std::memory_order_relaxed); }
    bool usesReceiver() const { return useReceiver_.load(std::memory_order_relaxed); }

    bool opened() const { return opened_.load(); }
    void setOpened(bool opened) { opened_.store(opened); }
    // True while any transaction is running on this channel.
    bool busy() const { return busyCount_.load() > 0; }
    bool lightingPaused() const { return lightingPaused_.load(); }
    void setLightingPaused(bool paused) { lightingPaused_.store(paused); }

    HidDevice& commandInterface() { return commandInterface_; }
    HidDevice& receiverInterface() { return receiverInterface_; }
    // Builders take commandLock or lightingLock (never both) before the transaction takes
    // transferLock; opening and switching an interface happen under transferLock.
    std::recursive_mutex& transferLock() { return transferLock_; }
    std::recursive_mutex& commandLock() { return commandLock_; }
    std::recursive_mutex& lightingLock() { return lightingLock_; }

private:
    int exchange(const uint8_t* request, size_t requestLength, uint8_t* reply, size_t replyLength,
                 uint32_t* transferred, bool quiet);

    std::atomic<uint16_t> tableSize_{kMaxTableSize};
    // A count rather than a flag so that one transaction ending does not hide another one running.
    std::atomic<int> busyCount_{0};
    std::atomic<bool> opened_{false};
    std::atomic<bool> lightingPaused_{false};
    HidDevice commandInterface_;
    HidDevice receiverInterface_;
    std::recursive_mutex transferLock_;
    std::recursive_mutex commandLock_;
    std::recursive_mutex lightingLock_;
    std::atomic<bool> useReceiver_{false};
    std::atomic<uint8_t> chunkSize_{kReceiverChunkSize};
};

}  // namespace norvane

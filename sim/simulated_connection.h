#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "device/hid_backend.h"
#include "sim/ready_signal.h"
#include "sim/keyboard_interfaces.h"
#include "sim/keyboard_link.h"

namespace norvane::sim {

class SimulatedKeyboard;

// One open path of the simulated hardware. Reports wait in a queue, each with the time it becomes
// readable; the read descriptor turns readable when the report at the head is due. Writes are
// accepted on the command collection only.
class SimulatedConnection final : public HidConnection {
public:
    SimulatedConnection(SimulatedKeyboard& keyboard, const InterfacePath& path, HidAccess access);
    ~SimulatedConnection() override;

    HidAttributes attributes() const override;
    const std::vector<uint8_t>& reportDescriptor() const override;
    int readFd() const override { return ready_.fd(); }
    int writeFd() const override { return writeReadyFd_; }
    IoStatus read(uint8_t* buffer, size_t length, size_t& transferred) override;
    IoStatus write(const uint8_t* data, size_t length, size_t& transferred) override;

    // The rest is called by the keyboard with its lock held.
    const InterfacePath& path() const { return path_; }
    // Like a hidraw collection path: only the input reports of its own report id come through.
    bool receives(uint8_t reportId) const;
    void deliver(const uint8_t* report, size_t length, int64_t readyAt);
    // Unplugged: every transfer fails from now on and a waiting read wakes up.
    void disconnect();
    // The keyboard is being destroyed.
    void detach();

private:
    struct PendingReport {
        CommandReport bytes;
        size_t length;
        int64_t readyAt;
    };
    // A hidraw node keeps at most this many unread reports and drops newer ones.
    static constexpr size_t kMaxPending = 64;

    SimulatedKeyboard* keyboard_;
    const InterfacePath& path_;
    HidAccess access_;
    // Set for the head of pending_ whenever it is not empty.
    ReadySignal ready_;
    int writeReadyFd_;  // an eventfd never written to, so always writable
    bool connected_ = true;
    std::deque<PendingReport> pending_;
};

}  // namespace norvane::sim

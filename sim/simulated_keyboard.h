#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/hid_backend.h"
#include "sim/fault_plan.h"
#include "sim/keyboard_link.h"
#include "sim/keyboard_memory.h"
#include "sim/packet_trace.h"

namespace norvane::sim {

class SimulatedConnection;

// The RT-C350 keyboard and its receiver behind the HID backend seam, behaving like the firmware:
// one keyboard memory answers commands over the cable and over the receiver. Cable and receiver
// plug and unplug independently, and every operation may be called from any thread while other
// threads transfer. The keyboard must outlive the HidDevices that use it; a connection left
// open past it fails every transfer.
class SimulatedKeyboard final : public HidBackend {
public:
    // Factory state; neither the cable nor the receiver is plugged in.
    SimulatedKeyboard();
    ~SimulatedKeyboard() override;
    SimulatedKeyboard(const SimulatedKeyboard&) = delete;
    SimulatedKeyboard& operator=(const SimulatedKeyboard&) = delete;

    std::unique_ptr<HidEnumeration> beginEnumeration() override;
    std::unique_ptr<HidConnection> open(const std::string& path, HidAccess access, HidOpenError& error) override;
    bool probe(const std::string& path) override;

    // Unplugging ends every connection open on that link: pending replies are lost, a waiting
    // read wakes and fails, and later transfers fail. Plugging again needs new connections.
    void plug(Link link);
    void unplug(Link link);
    bool isPlugged(Link link) const;

    // Told of every change of a link, as a hot-plug notification of the platform would tell it:
    // after a plug or an unplug (an injected unplug fault included), on the thread that made it.
    // It runs with the keyboard's lock held, so it must not call the keyboard. Replaces the
    // observer set before; an empty one removes it.
    using PlugObserver = std::function<void(Link link, bool plugged)>;
    void setPlugObserver(PlugObserver observer);

    // Whether the receiver reaches the keyboard (off or asleep when not). While it does not, the
    // receiver answers every command with 0xAA in byte 3 and carries no events.
    void setKeyboardReachable(bool reachable);

    // The time of one USB transfer: a reply becomes readable 2 × latency after its request was
    // written (request out, reply in), an event report one latency after it was sent.
    void setLatency(std::chrono::nanoseconds latency);

    void injectFault(Fault fault);
    void clearFaults();

    std::vector<TraceEntry> trace() const;
    void clearTrace();
    void setTraceCapacity(size_t entries);

    // Sends a 16-bit event code (0x0401, 0x0402, 0x05xx, 0x06xx, 0x10xx, 0x11xx) as a report of the
    // consumer collection of the link. False when it cannot reach the host.
    bool sendEvent(Link link, uint16_t code);

    // The user presses the keyboard's profile key: profile (0..3) becomes the active onboard
    // profile, and the keyboard reports it over link with the event 0x10 0p. False (nothing
    // changes) for a profile the keyboard does not have; false as well when the report cannot
    // reach the host, the switch being made all the same.
    bool switchOnboardProfile(Link link, uint8_t profile);

    // Runs function(KeyboardMemory&) under the keyboard's lock, to inspect or set up its memory;
    // return copies, not references, from it.
    template <typename Function>
    decltype(auto) withMemory(Function&& function)
    {
        std::lock_guard lock(mutex_);
        return function(memory_);
    }

private:
    friend class SimulatedConnection;

    // The rest runs with mutex_ held.
    void receiveRequest(SimulatedConnection& from, const CommandReport& request);
    void sendReply(SimulatedConnection& to, const CommandReport& reply, int64_t readyAt);
    void unplugLocked(Link link);
    void forget(SimulatedConnection* connection);

    mutable std::mutex mutex_;
    KeyboardMemory memory_;
    std::array<bool, 2> plugged_{};
    bool reachable_ = true;
    int64_t latencyNs_ = 0;
    FaultPlan faults_;
    PacketTrace trace_;
    std::vector<SimulatedConnection*> connections_;
    PlugObserver plugObserver_;
};

}  // namespace norvane::sim

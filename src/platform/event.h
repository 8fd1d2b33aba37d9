#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>

namespace norvane {

// Wait without limit.
inline constexpr uint32_t kInfinite = 0xFFFFFFFF;

// A waitable event with manual or automatic reset, on an eventfd so that it can be waited on
// together with device file descriptors in one poll. What a thread wrote before it set the event
// is visible to the thread whose wait or isSet saw it set.
class Event {
public:
    enum class Reset { Manual, Automatic };

    explicit Event(Reset reset, bool initiallySet = false);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();

    // Waits until the event is set or the time runs out; true when it was set. An automatic event
    // is reset by the wait that sees it.
    bool wait(uint32_t timeoutMs);
    bool isSet() const;

    // Index in the list of the first event that is set, or -1 when the time ran out.
    static int waitAny(std::initializer_list<Event*> events, uint32_t timeoutMs);
    // The same until a point of the steady clock, to the nanosecond (time_point::max(): without
    // limit); a deadline already past only looks. For threads that keep a rate.
    static int waitAnyUntil(std::initializer_list<Event*> events, std::chrono::steady_clock::time_point deadline);

    // For poll together with other descriptors: readable while the event is set. A caller that
    // sees it readable calls wait(0) to take the signal as an ordinary wait would.
    int fd() const { return fd_; }

private:
    // Seen by a waiter that saw the event set.
    void acquireWrites() const { sets_.load(std::memory_order_acquire); }

    int fd_;
    Reset reset_;
    // Orders memory between setter and waiter in the language's model (the kernel's ordering of
    // the eventfd is invisible to it and to thread checkers).
    std::atomic<uint64_t> sets_{0};
};

}  // namespace norvane

#pragma once

#include <cstdint>

namespace norvane::sim {

// When a connection's next report becomes readable, as one pollable descriptor: an eventfd for a
// report readable now and a timerfd armed with an absolute CLOCK_MONOTONIC deadline for a later
// one, both in an epoll set. A poll thus wakes at the deadline without anyone sleeping, and a
// report due at once costs no timer interrupt.
class ReadySignal {
public:
    ReadySignal();
    ~ReadySignal();
    ReadySignal(const ReadySignal&) = delete;
    ReadySignal& operator=(const ReadySignal&) = delete;

    // Nanoseconds on the clock the deadlines use.
    static int64_t now();

    // Readable from the deadline on; at once when it has passed.
    void setAt(int64_t deadline);
    // Not readable until set again.
    void clear();

    int fd() const { return epollFd_; }

private:
    void setEvent();
    void resetEvent();
    void armTimer(int64_t deadline);
    void disarmTimer();

    int epollFd_;
    int eventFd_;
    int timerFd_;
    // What the descriptors hold, so that a call that changes nothing makes no system call.
    bool eventSet_ = false;
    bool timerArmed_ = false;
};

}  // namespace norvane::sim

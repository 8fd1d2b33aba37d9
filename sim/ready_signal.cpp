/*
 * Builds the epoll set over the eventfd and the timerfd at construction. setAt picks one of the
 * two by whether the deadline has passed, and the two flags skip system calls that would change
 * nothing. The destructor closes each descriptor whose creation succeeded.
 */
#include "sim/ready_signal.h"

#include <ctime>
#include <initializer_list>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace norvane::sim {
namespace {

void watch(int epollFd, int fd)
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    ::epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event);
}

}  // namespace

ReadySignal::ReadySignal()
    : epollFd_(::epoll_create1(EPOLL_CLOEXEC)),
      eventFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      timerFd_(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK))
{
    watch(epollFd_, eventFd_);
    watch(epollFd_, timerFd_);
}

ReadySignal::~ReadySignal()
{
    for (int fd : {epollFd_, eventFd_, timerFd_}) {
        if (fd >= 0) ::close(fd);
    }
}

int64_t ReadySignal::now()
{
    timespec time;
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    // Example: 2 s and 5 ns give 2'000'000'005.
    return int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

void ReadySignal::setAt(int64_t deadline)
{
    // Only one of the two sources is left live. A passed deadline leaves no armed timer, and a
    // future one leaves no pending event.
    if (deadline <= now()) {
        disarmTimer();
        setEvent();
    } else {
        resetEvent();
        armTimer(deadline);
    }
}

void ReadySignal::clear()
{
    resetEvent();
    disarmTimer();
}

void ReadySignal::setEvent()
{
    if (eventSet_) return;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(eventFd_, &one, sizeof one);
    eventSet_ = true;
}

void ReadySignal::resetEvent()
{
    if (!eventSet_) return;
    uint64_t count;
    // Reading the eventfd returns its count and resets it to zero, which makes it unreadable
    // again.
    [[maybe_unused]] ssize_t read = ::read(eventFd_, &count, sizeof count);
    eventSet_ = false;
}

void ReadySignal::armTimer(int64_t deadline)
{
    itimerspec setting{};
    // This splits the deadline back into the seconds and nanoseconds that now combined.
    setting.it_value.tv_sec = deadline / 1'000'000'000;
    setting.it_value.tv_nsec = deadline % 1'000'000'000;
    ::timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &setting, nullptr);
    timerArmed_ = true;
}

void ReadySignal::disarmTimer()
{
    if (!timerArmed_) return;
    // Setting the timer, even to disarmed, also drops an expiry not yet read.
    itimerspec disarmed{};
    ::timerfd_settime(timerFd_, 0, &disarmed, nullptr);
    timerArmed_ = false;
}

}  // namespace norvane::sim

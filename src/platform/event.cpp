#include "platform/event.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace norvane {
namespace {

// Rounded up: a wait whose last fraction of a millisecond were rounded away would return before its
// time, and a caller waiting for that time would spin through its last millisecond.
int remainingMs(std::chrono::steady_clock::time_point deadline, uint32_t timeoutMs)
{
    if (timeoutMs == kInfinite) return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool readable(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN);
}

}  // namespace

Event::Event(Reset reset, bool initiallySet)
    : fd_(::eventfd(initiallySet ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK)), reset_(reset)
{
}

Event::~Event()
{
    if (fd_ >= 0) ::close(fd_);
}

void Event::set()
{
    sets_.fetch_add(1, std::memory_order_release);
    uint64_t one = 1;
    while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void Event::reset()
{
    uint64_t counter;
    while (::read(fd_, &counter, sizeof counter) < 0 && errno == EINTR) {
    }
}

bool Event::isSet() const
{
    if (!readable(fd_)) return false;
    acquireWrites();
    return true;
}

bool Event::wait(uint32_t timeoutMs)
{
    return waitAny({this}, timeoutMs) == 0;
}

int Event::waitAny(std::initializer_list<Event*> events, uint32_t timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs == kInfinite ? 0 : timeoutMs);
    std::vector<pollfd> entries;
    entries.reserve(events.size());
    for (Event* event : events) entries.push_back({event->fd_, POLLIN, 0});

    for (;;) {
        int ready = ::poll(entries.data(), entries.size(), remainingMs(deadline, timeoutMs));
        if (ready < 0 && errno != EINTR) return -1;
        int index = 0;
        for (Event* event : events) {
            if (ready > 0 && (entries[index].revents & POLLIN)) {
                if (event->reset_ == Reset::Manual) {
                    event->acquireWrites();
                    return index;
                }
                // An automatic event belongs to the one waiter whose read empties it.
                uint64_t counter;
                if (::read(event->fd_, &counter, sizeof counter) == sizeof counter) {
                    event->acquireWrites();
                    return index;
                }
            }
            ++index;
        }
        if (ready == 0 && remainingMs(deadline, timeoutMs) == 0) return -1;
    }
}

}  // namespace norvane

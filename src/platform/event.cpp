#include "platform/event.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace norvane {
namespace {

using Clock = std::chrono::steady_clock;

// The descriptors of a wait on this many events live on the stack; a longer list takes the heap.
constexpr size_t kInlineEvents = 8;

bool readable(int fd)
{
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN);
}

// The time left until the deadline for ppoll; null (no limit) for time_point::max(). The kernel
// sleeps at least that long, so the wait never ends before the deadline.
const timespec* timeLeft(Clock::time_point deadline, timespec& left)
{
    if (deadline == Clock::time_point::max()) return nullptr;
    const auto nanoseconds = std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count());
    left.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    left.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    return &left;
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
    return waitAnyUntil(events, timeoutMs == kInfinite ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeoutMs));
}

int Event::waitAnyUntil(std::initializer_list<Event*> events, Clock::time_point deadline)
{
    std::array<pollfd, kInlineEvents> inlineEntries;
    std::vector<pollfd> moreEntries(events.size() > kInlineEvents ? events.size() : 0);
    pollfd* entries = moreEntries.empty() ? inlineEntries.data() : moreEntries.data();
    size_t count = 0;
    for (Event* event : events) entries[count++] = {event->fd_, POLLIN, 0};

    for (;;) {
        timespec left;
        const timespec* limit = timeLeft(deadline, left);
        const int ready = ::ppoll(entries, count, limit, nullptr);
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
        if (ready == 0 && limit != nullptr && Clock::now() >= deadline) return -1;
    }
}

}  // namespace norvane

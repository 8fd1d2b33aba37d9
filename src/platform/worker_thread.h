#pragma once

#include "platform/event.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace norvane {

// One worker thread with its manual-reset stop event. The work polls the event and returns once it
// is set. Stopping signals the event and waits a bounded time; a thread that misses the limit is
// logged and then waited for until it ends: it is never killed, and never detached, since a
// detached thread would go on using the memory of its owner.
class WorkerThread {
public:
    using Work = std::function<void(Event& stop)>;

    enum class StopResult {
        NotRunning,  // no thread was started, or it was already joined
        Ended,       // ended within the limit
        TimedOut,    // missed the limit and was then waited for
        WaitFailed,  // stop was called by the worker itself, which cannot wait for its own end
    };

    // wake, when given, is called right after the stop event is set: for work that blocks on
    // something other than the stop event (a device read, say) and must be woken to see it.
    explicit WorkerThread(uint32_t stopLimitMs, std::function<void()> wake = {});
    // Stops a running thread.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs work on a new thread, after stopping the one still running.
    void start(Work work);
    // Signals the stop event without waiting, so that an owner of several threads can signal
    // them all before waiting for each.
    void requestStop();
    StopResult stop();

    // True from start until the work has returned.
    bool isRunning() const;

private:
    // What the thread shares with its owner; the thread holds its own reference, so nothing it
    // touches after the work returns can go away under it.
    struct Shared {
        Event stop{Event::Reset::Manual};
        std::mutex mutex;
        std::condition_variable finishedChanged;
        bool finished = false;
    };

    uint32_t stopLimitMs_;
    std::function<void()> wake_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::thread thread_;
};

}  // namespace norvane

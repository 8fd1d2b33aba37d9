#pragma once

#include "platform/worker_thread.h"

#include <array>
#include <cstdint>

namespace norvane {

// The main window's worker threads: a fixed number of slots, each with its manual-reset stop
// event. A worker polls its stop event and returns once it is set. Stopping waits a bounded time
// per thread; a thread that overruns it is logged and then waited for until it ends, never
// killed and never detached (it may still use the window).
class WorkerSlots {
public:
    static constexpr int kSlotCount = 20;
    static constexpr uint32_t kStopTimeLimitMs = 1000;

    using Work = WorkerThread::Work;

    WorkerSlots();
    // Stops every thread still running.
    ~WorkerSlots();
    WorkerSlots(const WorkerSlots&) = delete;
    WorkerSlots& operator=(const WorkerSlots&) = delete;

    // Runs work on a new thread in the slot, after stopping the slot's running thread. False for
    // a slot number out of range.
    bool start(int slot, Work work);
    bool isRunning(int slot) const;

    // Sets every stop event, then waits for each slot's thread in turn.
    void stopAll();

private:
    std::array<WorkerThread, kSlotCount> slots_;
};

}  // namespace norvane

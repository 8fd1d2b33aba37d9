#pragma once

#include "platform/event.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace norvane {

// The main window's worker threads: a fixed number of slots, each with its manual-reset stop
// event. A worker polls its stop event and returns once it is set. Stopping waits a bounded time
// per thread; a thread that overruns it is logged and left to finish on its own, never killed
// (it keeps its own events alive, so nothing it touches goes away under it).
class WorkerSlots {
public:
    static constexpr int kSlotCount = 20;
    static constexpr uint32_t kStopTimeLimitMs = 1000;

    using Work = std::function<void(Event& stop)>;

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
    // What a thread shares with its slot; a fresh pair for every start, so a thread left running
    // after its time limit never sees the events of the slot's next thread.
    struct Signals {
        Event stop{Event::Reset::Manual};
        Event finished{Event::Reset::Manual};
    };
    struct Slot {
        std::shared_ptr<Signals> shared = std::make_shared<Signals>();
        std::thread thread;
    };

    void waitForThread(Slot& slot);

    std::array<Slot, kSlotCount> slots_;
};

}  // namespace norvane

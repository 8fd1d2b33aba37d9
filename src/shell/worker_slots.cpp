#include "shell/worker_slots.h"

#include "platform/debug_log.h"

namespace norvane {

WorkerSlots::WorkerSlots() = default;

WorkerSlots::~WorkerSlots()
{
    stopAll();
}

bool WorkerSlots::start(int slot, Work work)
{
    if (slot < 0 || slot >= kSlotCount) return false;
    Slot& target = slots_[static_cast<size_t>(slot)];
    if (target.thread.joinable()) {
        target.shared->stop.set();
        waitForThread(target);
    }
    target.shared = std::make_shared<Signals>();
    target.thread = std::thread([shared = target.shared, work = std::move(work)] {
        work(shared->stop);
        shared->finished.set();
    });
    return true;
}

bool WorkerSlots::isRunning(int slot) const
{
    if (slot < 0 || slot >= kSlotCount) return false;
    const Slot& target = slots_[static_cast<size_t>(slot)];
    return target.thread.joinable() && !target.shared->finished.isSet();
}

void WorkerSlots::stopAll()
{
    for (Slot& slot : slots_) slot.shared->stop.set();
    for (Slot& slot : slots_) {
        if (slot.thread.joinable()) waitForThread(slot);
    }
}

void WorkerSlots::waitForThread(Slot& slot)
{
    if (slot.shared->finished.wait(kStopTimeLimitMs)) {
        slot.thread.join();
        debugLog("线程退出：：对象处于激发状态");
    } else {
        debugLog("线程退出：：对象处于非激发状态，超时");
        slot.thread.detach();
    }
}

}  // namespace norvane

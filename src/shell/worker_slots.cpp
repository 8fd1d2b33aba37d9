/*
 * Holds one WorkerThread per slot, each built with the same stop time limit. Starts and running
 * queries reach a slot by its number after a range check.
 */
#include "shell/worker_slots.h"

#include <utility>

namespace norvane {
namespace {

template <size_t... Index>
std::array<WorkerThread, sizeof...(Index)> makeSlots(std::index_sequence<Index...>)
{
    // The comma expression discards each index, so the pack yields kSlotCount threads, each given
    // the limit.
    return {((void)Index, WorkerThread(WorkerSlots::kStopTimeLimitMs))...};
}

}  // namespace

WorkerSlots::WorkerSlots() : slots_(makeSlots(std::make_index_sequence<kSlotCount>()))
{
}

WorkerSlots::~WorkerSlots()
{
    stopAll();
}

bool WorkerSlots::start(int slot, Work work)
{
    if (slot < 0 || slot >= kSlotCount) return false;
    slots_[static_cast<size_t>(slot)].start(std::move(work));
    return true;
}

bool WorkerSlots::isRunning(int slot) const
{
    if (slot < 0 || slot >= kSlotCount) return false;
    return slots_[static_cast<size_t>(slot)].isRunning();
}

void WorkerSlots::stopAll()
{
    // All stop events are set before any wait, so the workers wind down together rather than one
    // after another.
    for (WorkerThread& thread : slots_) thread.requestStop();
    for (WorkerThread& thread : slots_) thread.stop();
}

}  // namespace norvane

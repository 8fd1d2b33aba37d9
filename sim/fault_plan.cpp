/*
 * Holds injected faults in injection order; each call to next fires the earliest one whose wait is
 * zero, then counts down the waits of the others.
 */
#include "sim/fault_plan.h"

#include <algorithm>

namespace norvane::sim {

void FaultPlan::add(Fault fault)
{
    pending_.push_back(fault);
}

void FaultPlan::clear()
{
    pending_.clear();
}

std::optional<FaultKind> FaultPlan::next()
{
    if (pending_.empty()) return std::nullopt;
    std::optional<FaultKind> due;
    auto firstDue = std::find_if(pending_.begin(), pending_.end(), [](const Fault& fault) { return fault.afterRequests == 0; });
    if (firstDue != pending_.end()) {
        due = firstDue->kind;
        pending_.erase(firstDue);
    }
    // A due fault that was not fired stays at zero and fires at a later request.
    for (Fault& fault : pending_) {
        if (fault.afterRequests > 0) --fault.afterRequests;
    }
    return due;
}

}  // namespace norvane::sim

/*
 * Collects the changes a node presenter reports, under one mutex. Each report sets the
 * manual-reset event so that fd() reads ready, and takeChanges clears it and hands over the
 * removed nodes in the same locked step, so no report is lost between the two.
 */
#include "shell/hotplug_monitor_signalled.h"

#include <utility>

namespace norvane {

void SignalledHotplugMonitor::nodesAdded()
{
    std::lock_guard lock(mutex_);
    changed_.set();
}

void SignalledHotplugMonitor::nodeRemoved(std::string node)
{
    std::lock_guard lock(mutex_);
    removed_.push_back(std::move(node));
    changed_.set();
}

HotplugChanges SignalledHotplugMonitor::takeChanges()
{
    std::lock_guard lock(mutex_);
    changed_.reset();
    HotplugChanges changes;
    changes.removedNodes = std::exchange(removed_, {});
    return changes;
}

}  // namespace norvane

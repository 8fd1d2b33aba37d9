#pragma once

#include "platform/event.h"
#include "shell/hotplug_monitor.h"

#include <mutex>
#include <string>
#include <vector>

namespace norvane {

// A hot-plug monitor that whoever presents the HID nodes tells of its changes itself: the
// simulated keyboard when the program runs with --simulate, test backends in the tests.
class SignalledHotplugMonitor final : public HotplugMonitor {
public:
    // Thread-safe; may be called with the presenter's own lock held (it takes only its own).
    void nodesAdded();
    void nodeRemoved(std::string node);

    int fd() const override { return changed_.fd(); }
    HotplugChanges takeChanges() override;

private:
    Event changed_{Event::Reset::Manual};
    std::mutex mutex_;
    std::vector<std::string> removed_;
};

}  // namespace norvane

#include "shell/device_scan.h"

#include "device/hid_device.h"
#include "device/interface_discovery.h"
#include "platform/debug_log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <poll.h>
#include <set>

namespace norvane {
namespace {

using Clock = std::chrono::steady_clock;

enum class Wake { Stop, Hotplug, Poll };

// Waits for the stop event, the monitor or the end of the time (kInfinite: none). A monitor whose
// descriptor fails is given up (set to null), so that a broken one cannot keep the scan spinning;
// a pass follows at once, and the scan polls from then on.
Wake waitForWake(Event& stop, HotplugMonitor*& monitor, uint32_t timeoutMs)
{
    pollfd entries[2] = {{stop.fd(), POLLIN, 0}, {monitor != nullptr ? monitor->fd() : -1, POLLIN, 0}};
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int waitMs = -1;
        if (timeoutMs != kInfinite) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            waitMs = static_cast<int>(std::clamp<decltype(left)>(left, 0, std::numeric_limits<int>::max()));
        }
        const int ready = ::poll(entries, 2, waitMs);
        if (ready < 0 && errno == EINTR) continue;
        // A failed wait counts as the end of the time: the pass that follows is only early.
        if (ready <= 0) return Wake::Poll;
        if (entries[0].revents != 0) return Wake::Stop;
        if ((entries[1].revents & POLLIN) != 0) return Wake::Hotplug;
        debugLog("hot plug: the monitor failed; the device scan polls only");
        monitor = nullptr;
        return Wake::Poll;
    }
}

// Frees the connected slots whose interface lies on a node that went away. Their connections were
// made on that node, so they go even when a node of the same name is already back.
bool dropInterfacesOfNodes(const std::vector<std::string>& removedNodes, std::vector<InterfaceSlot>& slots,
                           DeviceScanReports& reports)
{
    for (size_t index = 0; index < slots.size(); ++index) {
        InterfaceSlot& slot = slots[index];
        if (!slot.connected) continue;
        const std::string_view node = interfaceNodeOfPath(slot.path);
        if (std::find(removedNodes.begin(), removedNodes.end(), node) == removedNodes.end()) continue;
        slot.connected = false;
        slot.path.clear();
        if (!reports.interfaceRemoved(index)) return false;
    }
    return true;
}

}  // namespace

std::string_view interfaceNodeOfPath(std::string_view path)
{
    return path.substr(0, path.find('#'));
}

void runDeviceScan(HidBackend& backend, std::vector<InterfaceSlot>& slots, HotplugMonitor* monitor,
                   DeviceScanReports& reports, Event& stop, const DeviceScanTiming& timing)
{
    HidDevice scanner(backend);
    std::set<std::string> deniedReported;
    bool firstPass = true;
    bool enumerationFailing = false;
    Clock::time_point settleUntil{};
    HotplugChanges changes;
    bool stopped = stop.isSet();

    while (!stopped) {
        stopped = !dropInterfacesOfNodes(changes.removedNodes, slots, reports);
        if (stopped) break;

        const InterfaceDiscoveryResult found = discoverInterfaces(scanner, slots, [&](size_t slot) {
            if (!stopped) stopped = !reports.interfaceArrived(slot);
        });
        if (!found.enumerated && !enumerationFailing) debugLog("device scan: the HID interfaces cannot be listed; trying again");
        enumerationFailing = !found.enumerated;
        std::vector<std::string> newlyDenied;
        for (const std::string& path : found.deniedPaths) {
            if (deniedReported.insert(path).second) newlyDenied.push_back(path);
        }
        if (!newlyDenied.empty()) reports.interfacesDenied(newlyDenied);
        if (firstPass) {
            firstPass = false;
            reports.firstPassDone();
        }
        if (stopped) break;

        probeConnectedInterfaces(backend, slots, [&](size_t slot) {
            if (!stopped) stopped = !reports.interfaceRemoved(slot);
        });
        if (stopped) break;

        uint32_t waitMs = timing.idlePollMs;
        if (Clock::now() < settleUntil) {
            waitMs = timing.settlePollMs;
        } else if (monitor != nullptr && !enumerationFailing) {
            waitMs = kInfinite;
        }
        changes = {};
        switch (waitForWake(stop, monitor, waitMs)) {
        case Wake::Stop:
            stopped = true;
            break;
        case Wake::Hotplug:
            changes = monitor->takeChanges();
            settleUntil = Clock::now() + std::chrono::milliseconds(timing.settleMs);
            break;
        case Wake::Poll:
            break;
        }
    }
    debugLog("抓取设备线程设定退出");
}

}  // namespace norvane

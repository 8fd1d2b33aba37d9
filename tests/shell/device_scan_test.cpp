// The device scan thread on its own: what it reports and in which order, over the simulated
// keyboard and a fake backend, and how its blocking report to the window ends when it is stopped.
#include "shell/device_scan.h"

#include "../device/fixtures/fake_hid_backend.h"
#include "platform/debug_log.h"
#include "platform/worker_thread.h"
#include "shell/device_scan_messenger.h"
#include "shell/hotplug_monitor_signalled.h"
#include "shell/simulation.h"
#include "shell_test_support.h"
#include "sim/keyboard_interfaces.h"
#include "sim/rt_c350_descriptors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace norvane {
namespace {

using namespace std::chrono_literals;

// Every report as a word: "+n" arrival of slot n, "-n" removal, "first", "denied <path>".
class RecordedReports : public DeviceScanReports {
public:
    bool interfaceArrived(size_t slot) override { return record(std::string(1, '+').append(std::to_string(slot))); }
    bool interfaceRemoved(size_t slot) override { return record(std::string(1, '-').append(std::to_string(slot))); }
    void firstPassDone() override { record("first"); }
    void interfacesDenied(const std::vector<std::string>& paths) override
    {
        for (const std::string& path : paths) record("denied " + path);
    }

    // The reports once there are `count` of them, or what came within the time.
    std::vector<std::string> waitFor(size_t count, std::chrono::milliseconds limit = 2s)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return reports_.size() >= count; });
        return reports_;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        reports_.clear();
    }

private:
    bool record(std::string report)
    {
        std::lock_guard lock(mutex_);
        reports_.push_back(std::move(report));
        changed_.notify_all();
        return true;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> reports_;
};

// The scan on a worker thread of its own, over the slot list of the supported interfaces.
class ScanThread {
public:
    ScanThread(HidBackend& backend, HotplugMonitor* monitor, RecordedReports& reports, DeviceScanTiming timing)
    {
        const SupportedInterfaceTable& table = supportedInterfaceTable();
        slots_.assign(table.begin(), table.end());
        thread_.start([&, monitor, timing](Event& stop) { runDeviceScan(backend, slots_, monitor, reports, stop, timing); });
    }
    bool isRunning() const { return thread_.isRunning(); }
    void stop() { thread_.stop(); }

private:
    std::vector<InterfaceSlot> slots_;
    WorkerThread thread_{1000};
};

// A slow poll, so that only the monitor can explain a prompt report.
constexpr DeviceScanTiming kEventsOnly{10000, 10000, 0};
using Reports = std::vector<std::string>;

TEST(DeviceScanTest, ReportsArrivalsAsTheyAreConnectedThenTheFirstPassAndLaterChangesAtOnce)
{
    auto simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{true, false});
    const DeviceAccess access = KeyboardSimulation::deviceAccess(simulation);
    RecordedReports reports;
    ScanThread scan(*access.backend, access.hotplug.get(), reports, kEventsOnly);
    // The event collection (slot 1) is listed before the command collection (slot 0).
    EXPECT_EQ(reports.waitFor(3), (Reports{"+1", "+0", "first"}));

    reports.clear();
    simulation->keyboard()->plug(sim::Link::Receiver);
    EXPECT_EQ(reports.waitFor(2, 500ms), (Reports{"+3", "+2"}));
    reports.clear();
    simulation->keyboard()->unplug(sim::Link::Wired);
    EXPECT_EQ(reports.waitFor(2, 500ms), (Reports{"-0", "-1"}));
}

// A node that goes and comes back under the same name between two passes still answers the
// presence probe; the monitor's word that it went makes the scan drop what was opened on it.
TEST(DeviceScanTest, ANodeReplacedBetweenPassesIsRemovedBeforeItIsAddedAgain)
{
    sim::SimulatedKeyboard keyboard;
    keyboard.plug(sim::Link::Wired);
    SignalledHotplugMonitor monitor;
    RecordedReports reports;
    ScanThread scan(keyboard, &monitor, reports, kEventsOnly);
    ASSERT_EQ(reports.waitFor(3).size(), 3u);

    reports.clear();
    keyboard.unplug(sim::Link::Wired);
    keyboard.plug(sim::Link::Wired);
    monitor.nodeRemoved(std::string(interfaceNodeOfPath(sim::pathOf(sim::Link::Wired, sim::kCommandCollection))));
    monitor.nodesAdded();
    EXPECT_EQ(reports.waitFor(4, 500ms), (Reports{"-0", "-1", "+1", "+0"}));
}

// With a monitor that reports, the scan sleeps until it does: a fast poll would have found the
// receiver long before the monitor told of it.
TEST(DeviceScanTest, AWorkingMonitorIsTheOnlyThingThatWakesTheScan)
{
    constexpr DeviceScanTiming kFastPoll{5, 5, 0};
    sim::SimulatedKeyboard keyboard;
    keyboard.plug(sim::Link::Wired);
    SignalledHotplugMonitor monitor;
    RecordedReports reports;
    ScanThread scan(keyboard, &monitor, reports, kFastPoll);
    ASSERT_EQ(reports.waitFor(3).size(), 3u);

    reports.clear();
    keyboard.plug(sim::Link::Receiver);
    EXPECT_EQ(reports.waitFor(1, 100ms), Reports{});
    monitor.nodesAdded();
    EXPECT_EQ(reports.waitFor(2, 500ms), (Reports{"+3", "+2"}));
}

TEST(DeviceScanTest, DeniedInterfacesAreReportedOnceAndAFailedEnumerationIsTriedAgain)
{
    constexpr DeviceScanTiming kFast{5, 5, 0};
    testing::FakeHidBackend denying;
    const std::string deniedPath = "fake:/hidraw1#vid_320f&pid_5055&mi_01&col04";
    denying.add(deniedPath, 0x320F, 0x5055, sim::vendorInterfaceDescriptor()).openError = HidOpenError::PermissionDenied;
    RecordedReports reports;
    {
        ScanThread scan(denying, nullptr, reports, kFast);
        std::this_thread::sleep_for(60ms);
    }
    EXPECT_EQ(reports.waitFor(2), (Reports{"denied " + deniedPath, "first"}));

    testing::FakeHidBackend unlisted;
    unlisted.enumerationStarts = false;
    RecordedReports noReports;
    DebugLogCapture log;
    ScanThread scan(unlisted, nullptr, noReports, kFast);
    EXPECT_EQ(noReports.waitFor(1), Reports{"first"});
    std::this_thread::sleep_for(30ms);
    EXPECT_TRUE(scan.isRunning());
    EXPECT_FALSE(log.contains("抓取设备线程设定退出"));
    scan.stop();
    EXPECT_TRUE(log.contains("抓取设备线程设定退出"));
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "device scan: the HID interfaces cannot be listed; trying again"), 1);
}

// A window that is itself stopping the scan never handles the scan's report: the report must end
// with the stop, or the two would wait for each other.
TEST(DeviceScanTest, AReportWaitingForTheWindowEndsWhenTheScanIsStopped)
{
    Event stop(Event::Reset::Manual);
    DeviceScanMessenger messenger(0, 0, stop);
    std::future<bool> handled = std::async(std::launch::async, [&] { return messenger.interfaceArrived(0); });
    EXPECT_EQ(handled.wait_for(50ms), std::future_status::timeout);
    stop.set();
    ASSERT_EQ(handled.wait_for(1s), std::future_status::ready);
    EXPECT_FALSE(handled.get());
    // The report still queued for the window goes without effect.
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace norvane

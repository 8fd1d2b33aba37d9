/*
 * Tests for WorkerThread, which runs a work function on its own thread with a stop event and takes
 * a time limit in milliseconds and an optional wake function at construction. stop sets the event,
 * waits up to the limit, joins the thread and returns Ended, TimedOut, WaitFailed or NotRunning.
 * It writes a fixed debug log line for each of the first three, and start stops any running work
 * first. DebugLogCapture collects the lines written while it lives.
 */
#include "platform/debug_log.h"
#include "platform/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace norvane {
namespace {

using namespace std::chrono_literals;

// The lines stop writes for Ended, TimedOut and WaitFailed, compared verbatim with the captured
// log.
constexpr const char* kEndedLine = "线程退出：：对象处于激发状态";
constexpr const char* kTimedOutLine = "线程退出：：对象处于非激发状态，超时";
constexpr const char* kErrorLine = "线程退出：：错误";

TEST(WorkerThreadTest, ThreadThatHonoursItsStopEventEndsInTime)
{
    DebugLogCapture log;
    WorkerThread thread(1000);
    thread.start([](Event& stop) {
        // stop.wait(1) waits up to 1 ms and returns true once the stop event is set, which ends
        // the loop.
        while (!stop.wait(1)) {
        }
    });
    EXPECT_TRUE(thread.isRunning());
    EXPECT_EQ(thread.stop(), WorkerThread::StopResult::Ended);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(log.lines(), std::vector<std::string>{kEndedLine});
    // Nothing left to stop.
    EXPECT_EQ(thread.stop(), WorkerThread::StopResult::NotRunning);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(WorkerThreadTest, ThreadThatMissesItsLimitIsLoggedAndStillWaitedFor)
{
    DebugLogCapture log;
    std::atomic<bool> finished{false};
    // A 20 ms limit against 200 ms of work forces the timeout.
    WorkerThread thread(20);
    thread.start([&](Event&) {
        std::this_thread::sleep_for(200ms);
        finished = true;
    });
    EXPECT_EQ(thread.stop(), WorkerThread::StopResult::TimedOut);
    // Never left running on its own: stop returns only after the work has returned.
    EXPECT_TRUE(finished);
    EXPECT_EQ(log.lines(), std::vector<std::string>{kTimedOutLine});
}

TEST(WorkerThreadTest, ThreadThatHasAlreadyEndedLogsTheFirstLine)
{
    DebugLogCapture log;
    WorkerThread thread(1000);
    thread.start([](Event&) {});
    while (thread.isRunning()) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(thread.stop(), WorkerThread::StopResult::Ended);
    EXPECT_EQ(log.lines(), std::vector<std::string>{kEndedLine});
}

TEST(WorkerThreadTest, StartStopsTheRunningThreadFirst)
{
    DebugLogCapture log;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    auto work = [&](Event& stop) {
        // running counts work calls in progress; mostAtOnce would reach 2 if the second start let
        // new work begin before the first had returned.
        mostAtOnce = std::max(mostAtOnce.load(), ++running);
        while (!stop.wait(1)) {
        }
        --running;
    };
    WorkerThread thread(1000);
    thread.start(work);
    thread.start(work);
    EXPECT_TRUE(log.contains(kEndedLine));
    thread.stop();
    EXPECT_EQ(mostAtOnce, 1);
}

TEST(WorkerThreadTest, WakeReachesWorkBlockedElsewhere)
{
    Event blocker(Event::Reset::Manual);
    // stop calls the second argument to wake work waiting on something other than its stop event;
    // setting the manual-reset blocker releases the wait so the loop sees the stop event set.
    WorkerThread thread(1000, [&] { blocker.set(); });
    thread.start([&](Event& stop) {
        while (!stop.isSet()) blocker.wait(kInfinite);
    });
    EXPECT_EQ(thread.stop(), WorkerThread::StopResult::Ended);
}

TEST(WorkerThreadTest, WorkCannotWaitForItsOwnEnd)
{
    DebugLogCapture log;
    WorkerThread thread(1000);
    std::atomic<WorkerThread::StopResult> fromInside{WorkerThread::StopResult::NotRunning};
    std::promise<void> started;
    std::shared_future<void> startReturned = started.get_future().share();
    thread.start([&, startReturned](Event&) {
        // The work waits until start has returned, so the stop inside runs only after start has
        // finished with the thread object.
        startReturned.wait();
        fromInside = thread.stop();
    });
    started.set_value();
    while (thread.isRunning()) std::this_thread::sleep_for(1ms);
    // Called from the work's own thread, stop cannot wait for itself, returns WaitFailed and logs
    // the error line.
    EXPECT_EQ(fromInside, WorkerThread::StopResult::WaitFailed);
    EXPECT_TRUE(log.contains(kErrorLine));
    // The owner still joins it afterwards.
    EXPECT_EQ(thread.stop(), WorkerThread::StopResult::Ended);
}

}  // namespace
}  // namespace norvane

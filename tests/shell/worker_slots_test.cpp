/*
 * Checks WorkerSlots, which runs one worker per numbered slot and hands each worker a stop Event.
 * stopAll sets the events and waits for the threads. The captured debug log shows the line written
 * as each thread ends, in time or past the limit.
 */
#include "shell/worker_slots.h"

#include "platform/debug_log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace norvane {
namespace {

using Clock = std::chrono::steady_clock;

TEST(WorkerSlotsTest, StopEndsWorkersThatHonourTheirStopEvent)
{
    DebugLogCapture log;
    WorkerSlots slots;
    auto runs = std::make_shared<std::atomic<int>>(0);
    // The worker counts its runs and checks its stop event every millisecond, so it ends soon
    // after the event is set.
    auto loop = [runs](Event& stop) {
        ++*runs;
        while (!stop.wait(1)) {
        }
    };
    ASSERT_TRUE(slots.start(0, loop));
    ASSERT_TRUE(slots.start(8, loop));
    // kSlotCount is one past the last slot and is refused.
    EXPECT_FALSE(slots.start(WorkerSlots::kSlotCount, loop));
    // Starting a slot again stops its running thread first.
    ASSERT_TRUE(slots.start(0, loop));
    // The log holds only the line for the replaced thread, which ended in time.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"线程退出：：对象处于激发状态"});
    EXPECT_TRUE(slots.isRunning(0));

    const auto begin = Clock::now();
    slots.stopAll();
    EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(500));
    EXPECT_FALSE(slots.isRunning(0));
    EXPECT_FALSE(slots.isRunning(8));
    // There are three ended threads in all: the replaced one and the two stopped here.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(*runs, 3);
}

TEST(WorkerSlotsTest, ThreadThatOverrunsTheLimitIsLoggedAndWaitedForNeverDetached)
{
    auto finished = std::make_shared<std::atomic<bool>>(false);
    DebugLogCapture log;
    WorkerSlots slots;
    slots.start(1, [finished](Event& stop) {
        stop.wait(kInfinite);
        // The worker keeps running for 1400 ms after the stop signal, past the limit, so stopAll
        // logs a timeout but still waits the 1300 ms or more checked below.
        std::this_thread::sleep_for(std::chrono::milliseconds(1400));
        *finished = true;
    });
    const auto begin = Clock::now();
    slots.stopAll();
    EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(1300));
    EXPECT_TRUE(log.contains("线程退出：：对象处于非激发状态，超时"));
    // The worker may still use the window: stopping returns only once it has ended.
    EXPECT_TRUE(*finished);
    EXPECT_FALSE(slots.isRunning(1));
}

}  // namespace
}  // namespace norvane

/*
 * Checks Event in both of its reset kinds, and the static waitAny and waitAnyUntil over several
 * events, which return the index of a set event or -1 on timeout. Timeouts are in milliseconds,
 * with kInfinite for no limit.
 */
#include "platform/event.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace norvane {
namespace {

TEST(Event, AutomaticResetIsTakenByOneWait)
{
    Event event(Event::Reset::Automatic);
    // A zero timeout only looks and does not wait.
    EXPECT_FALSE(event.wait(0));
    event.set();
    // With automatic reset, two sets before any wait count only once.
    event.set();
    EXPECT_TRUE(event.wait(0));
    EXPECT_FALSE(event.wait(0));
}

TEST(Event, ManualResetStaysSetUntilReset)
{
    Event event(Event::Reset::Manual, true);
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(event.isSet());
    event.reset();
    // After reset, the event stays unset for the whole 1 ms wait.
    EXPECT_FALSE(event.wait(1));
}

TEST(Event, WaitAnyReportsTheFirstSetEventAndTimesOut)
{
    Event first(Event::Reset::Automatic);
    Event second(Event::Reset::Automatic);
    EXPECT_EQ(Event::waitAny({&first, &second}, 5), -1);
    second.set();
    EXPECT_EQ(Event::waitAny({&first, &second}, 5), 1);
    first.set();
    second.set();
    // With both events set, the lower index, 0, is reported.
    EXPECT_EQ(Event::waitAny({&first, &second}, 5), 0);
}

// A wait that came back early would make a caller waiting for a time spin until it comes.
TEST(Event, ATimedWaitNeverEndsBeforeItsTime)
{
    Event event(Event::Reset::Automatic);
    for (uint32_t timeoutMs : {1u, 1u, 2u, 3u, 1u}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(event.wait(timeoutMs));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(timeoutMs));
    }
    // A deadline keeps its fraction of a millisecond; one already past only looks.
    for (auto left : {std::chrono::microseconds(300), std::chrono::microseconds(1700), std::chrono::microseconds(-50)}) {
        const auto deadline = std::chrono::steady_clock::now() + left;
        // A negative value gives a deadline already past, which returns -1 without waiting.
        EXPECT_EQ(Event::waitAnyUntil({&event}, deadline), -1);
        EXPECT_GE(std::chrono::steady_clock::now(), deadline);
    }
    event.set();
    // time_point::max() waits without limit; the event is already set, so the call returns at
    // once.
    EXPECT_EQ(Event::waitAnyUntil({&event}, std::chrono::steady_clock::time_point::max()), 0);
}

TEST(Event, InfiniteWaitWakesWhenAnotherThreadSets)
{
    Event event(Event::Reset::Automatic);
    std::thread setter([&] { event.set(); });
    EXPECT_TRUE(event.wait(kInfinite));
    setter.join();
}

}  // namespace
}  // namespace norvane

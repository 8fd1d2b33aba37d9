#include "platform/event.h"

#include <gtest/gtest.h>

#include <thread>

namespace norvane {
namespace {

TEST(Event, AutomaticResetIsTakenByOneWait)
{
    Event event(Event::Reset::Automatic);
    EXPECT_FALSE(event.wait(0));
    event.set();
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
    EXPECT_EQ(Event::waitAny({&first, &second}, 5), 0);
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

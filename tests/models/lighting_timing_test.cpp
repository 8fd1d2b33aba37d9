#include "models/lighting/mode_step_table.h"
#include "models/lighting/phase_steps.h"
#include "models/lighting/step_clock.h"

#include <gtest/gtest.h>

namespace norvane::lighting {
namespace {

TEST(LightingTimingTest, AdvancePhaseRunsRoundItsLimitBothWays)
{
    struct Case {
        uint8_t direction;
        int limit;
        int value;
        int step;
        uint8_t expected;
    };
    const Case cases[] = {
        {0, 192, 0, 1, 191},   // backwards below 0: on at the top
        {1, 192, 191, 1, 0},   // forwards onto the limit: back to 0
        {1, 192, 5, 1, 6},
        {0, 192, 5, 1, 4},
        {7, 96, 94, 1, 95},    // any non-zero variant runs forwards
        {0, 192, 2, 4, 188},   // a larger step wraps to limit - step
        {1, 192, 189, 4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdvancePhase(c.direction, c.limit, c.value, c.step), c.expected)
            << int(c.direction) << ", " << c.limit << ", " << c.value << ", " << c.step;
    }
}

TEST(LightingTimingTest, FadeKeyLevelSlowsDownAsTheKeyDims)
{
    struct Case {
        uint8_t level;
        int schedule;
        uint8_t expected;
    };
    const Case cases[] = {
        {255, 10, 215}, {128, 0, 88},  {127, 10, 97}, {64, 21, 34}, {63, 0, 48}, {63, 10, 53},
        {32, 0, 17},    {32, 29, 22},  {31, 10, 23},  {17, 0, 9},   {16, 10, 15}, {1, 0, 0},
        {0, 10, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FadeKeyLevel(c.level, c.schedule), c.expected) << int(c.level) << " schedule " << c.schedule;
    }
    // A key at full level dies away completely.
    uint8_t level = 255;
    int steps = 0;
    for (; level != 0 && steps < 100; ++steps) level = FadeKeyLevel(level, 10);
    EXPECT_EQ(level, 0);
}

// Counts the steps a schedule runs on ticks 1..ticks for the mode and speed.
int stepsOver(uint64_t ticks, uint8_t mode, uint8_t speed)
{
    StepSchedule schedule;
    schedule.stepped(0);
    int steps = 0;
    for (uint64_t tick = 1; tick <= ticks; ++tick) {
        while (const std::optional<uint64_t> due = schedule.nextDue(tick, stepPeriodTicks(mode, speed))) {
            schedule.stepped(*due);
            ++steps;
        }
    }
    return steps;
}

TEST(LightingTimingTest, StepsFollowTheSpeedThresholdsOfTheirModesRow)
{
    struct Case {
        uint8_t mode;
        uint8_t speed;
        int stepsIn48Ticks;
    };
    const Case cases[] = {
        {1, 4, 48},   // threshold 0: every tick
        {1, 3, 48},   // threshold 1: every tick
        {1, 0, 6},    // threshold 8: every eighth
        {10, 2, 16},  // threshold 3
        {2, 0, 4},    // the slow wave: every twelfth
        {17, 3, 16},  // the fixed colour: every third up to speed 3
        {17, 4, 48},
        {26, 1, 9},   // borrows mode 5's row: every fifth
        {29, 0, 24},  // the music: every second tick at any speed
        {29, 4, 24},
        {1, 9, 48},   // a speed past 4 counts as 4
        {200, 0, 6},  // a mode past the table takes the usual row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepsOver(48, c.mode, c.speed), c.stepsIn48Ticks) << "mode " << int(c.mode) << " speed " << int(c.speed);
    }
}

TEST(LightingTimingTest, StepsSleptOverAreDueAtTheirOwnTicksUntilTheThreadWasHeldUpTooLong)
{
    StepSchedule schedule;
    EXPECT_EQ(schedule.nextDue(5, 8), 5u) << "the first step is due at once";
    schedule.stepped(0);
    EXPECT_EQ(schedule.nextDue(7, 8), std::nullopt);
    EXPECT_EQ(schedule.nextDue(20, 8), 8u);
    schedule.stepped(8);
    EXPECT_EQ(schedule.nextDue(20, 8), 16u);
    schedule.stepped(16);
    EXPECT_EQ(schedule.nextDue(20, 8), std::nullopt);
    EXPECT_EQ(schedule.nextTick(8), 24u);
    // Held up past the limit: one step now, and the schedule goes on from there.
    EXPECT_EQ(schedule.nextDue(24 + kMaxCatchUpTicks, 8), 24u);
    EXPECT_EQ(schedule.nextDue(25 + kMaxCatchUpTicks, 8), 25 + kMaxCatchUpTicks);
}

}  // namespace
}  // namespace norvane::lighting

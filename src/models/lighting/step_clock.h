#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace norvane::lighting {

// The steps of the light modes are counted in ticks of the desktop's usual timer resolution, the
// tick their speed thresholds were made for.
inline constexpr std::chrono::microseconds kStepTick{15625};
// Steps the light thread runs for ticks it slept over: beyond them (a thread held up for a second)
// the animation resumes from the present instead of running through everything it missed.
inline constexpr uint64_t kMaxCatchUpTicks = 64;

// The milliseconds since the light thread started at which the step of a tick runs.
constexpr uint32_t millisecondsOfTick(uint64_t tick)
{
    return static_cast<uint32_t>(tick * kStepTick.count() / 1000);
}

// When the steps of a mode are due, in ticks since the light thread started. A thread that wakes
// seldom runs the steps it slept over one by one, each at its own tick, so that the animation's
// speed and phase are those of a thread woken on every tick.
class StepSchedule {
public:
    // The tick of the next step due by `tick`, if any: the first at once, then one every
    // `periodTicks` ticks counted from the last. A step overdue by more than kMaxCatchUpTicks runs
    // at `tick`, and the steps before it are skipped.
    std::optional<uint64_t> nextDue(uint64_t tick, uint32_t periodTicks) const
    {
        if (!stepped_) return tick;
        const uint64_t next = nextTick(periodTicks);
        if (next > tick) return std::nullopt;
        return tick - next > kMaxCatchUpTicks ? tick : next;
    }
    // A step ran at this tick; the next is counted from here.
    void stepped(uint64_t tick)
    {
        lastStep_ = tick;
        stepped_ = true;
    }
    uint64_t nextTick(uint32_t periodTicks) const { return stepped_ ? lastStep_ + (periodTicks == 0 ? 1 : periodTicks) : 0; }

private:
    uint64_t lastStep_ = 0;
    bool stepped_ = false;
};

}  // namespace norvane::lighting

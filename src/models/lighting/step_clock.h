#pragma once

#include <chrono>
#include <cstdint>

namespace norvane::lighting {

// The steps of the light modes are counted in ticks of the desktop's usual timer resolution, the
// tick their speed thresholds were made for.
inline constexpr std::chrono::microseconds kStepTick{15625};

// When the next step of a mode is due, in ticks since the light thread started.
class StepSchedule {
public:
    // A step is due once `periodTicks` ticks have passed since the last one; the first at once.
    bool due(uint64_t tick, uint32_t periodTicks) const { return !stepped_ || tick >= lastStep_ + periodTicks; }
    // A step ran at this tick; the next is counted from here (a late step does not make the next
    // come early).
    void stepped(uint64_t tick)
    {
        lastStep_ = tick;
        stepped_ = true;
    }
    uint64_t nextTick(uint32_t periodTicks) const { return stepped_ ? lastStep_ + periodTicks : 0; }

private:
    uint64_t lastStep_ = 0;
    bool stepped_ = false;
};

}  // namespace norvane::lighting

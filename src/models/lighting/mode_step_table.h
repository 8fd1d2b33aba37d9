#pragma once

#include "models/lighting/mode_steps.h"

#include <array>
#include <cstdint>

namespace norvane::lighting {

inline constexpr uint8_t kCustomColourMode = 20;
inline constexpr uint8_t kMusicMode = 29;
inline constexpr uint8_t kOutsideColourMode = 30;
inline constexpr size_t kModeCount = 31;
inline constexpr size_t kSpeedCount = 5;

// The modes whose frames the keyboard shows as they are streamed to it.
constexpr bool isStreamedMode(uint8_t mode)
{
    return mode == kMusicMode || mode == kOutsideColourMode;
}

// For every mode, how many ticks of the step clock pass between two steps at each speed 0..4:
// a step runs once that many ticks have been counted since the last (0 counts as 1).
extern const std::array<std::array<uint8_t, kSpeedCount>, kModeCount> SpeedThresholds;

// What a mode does: its step, the row of SpeedThresholds it runs at, the preparation after the
// engine was reset for it (none: PrepareDefault) and its answer to key presses (none: ignored).
struct ModeStep {
    StepFunction step = StepDefault;
    uint8_t thresholdRow = 0;
    PrepareFunction prepare = PrepareDefault;
    KeyHandler keys = nullptr;
};

extern const std::array<ModeStep, kModeCount> ModeStepTable;

// The entry of a mode; modes past the table take the default step.
const ModeStep& modeStepOf(uint8_t mode);

// Ticks between two steps of the mode at the speed (speeds past 4 count as 4); the music mode
// steps on every second tick.
uint32_t stepPeriodTicks(uint8_t mode, uint8_t speed);

}  // namespace norvane::lighting

/*
 * Builds the two tables that modeStepOf and stepPeriodTicks read, both filled once by lambdas
 * during static initialisation. Every mode starts with the usual threshold row and its own row
 * index. Entries left unset keep StepDefault, PrepareDefault and no key handler (modes 0 and 19,
 * for example). Modes 26 and 27 borrow rows 5 and 23, so they run at the breathing and blink
 * speeds.
 */
#include "models/lighting/mode_step_table.h"

#include <algorithm>

namespace norvane::lighting {
namespace {

constexpr std::array<uint8_t, kSpeedCount> kUsualThresholds = {8, 5, 3, 1, 0};
constexpr std::array<uint8_t, kSpeedCount> kSlowWaveThresholds = {12, 8, 5, 0, 0};
constexpr std::array<uint8_t, kSpeedCount> kFixedColourThresholds = {3, 3, 3, 3, 0};
constexpr uint32_t kMusicPeriodTicks = 2;

constexpr ModeStep kDefaultStep{};

}  // namespace

// Row index is the mode; only modes 2, 17 and 19 differ from the usual row.
const std::array<std::array<uint8_t, kSpeedCount>, kModeCount> SpeedThresholds = [] {
    std::array<std::array<uint8_t, kSpeedCount>, kModeCount> rows{};
    rows.fill(kUsualThresholds);
    rows[2] = kSlowWaveThresholds;
    rows[17] = kFixedColourThresholds;
    rows[19] = kFixedColourThresholds;
    return rows;
}();

const std::array<ModeStep, kModeCount> ModeStepTable = [] {
    std::array<ModeStep, kModeCount> table{};
    // Full assignments below restate this index, except 26 and 27, which point to another mode's
    // row.
    for (size_t mode = 0; mode < kModeCount; ++mode) table[mode].thresholdRow = static_cast<uint8_t>(mode);
    table[1].step = StepColumnWave;
    table[2].step = StepScannerBar;
    table[3].step = StepSnakeSweep;
    table[4].step = StepColourCycle;
    table[5].step = StepBreathing;
    table[6].step = StepStatic;
    table[7] = {StepKeyFlash, 7, PrepareDefault, FlashPressedKey};
    table[8] = {StepCrossBurst, 8, PrepareDefault, SpreadFromKey};
    table[9] = {StepDiagonalBurst, 9, PrepareDefault, SpreadFromKey};
    table[10].step = StepRaindrops;
    table[11].step = StepKeyColourCycle;
    table[12].step = StepRowWave;
    table[13] = {StepMeteorRain, 13, PrepareMeteorRain, nullptr};
    table[14].step = StepRadarSweep;
    table[15] = {StepRandomBreathing, 15, PrepareRandomBreathing, nullptr};
    table[16] = {StepFire, 16, PrepareFire, nullptr};
    table[17].step = StepAlternateLedColour;
    table[18].step = StepRingRipple;
    table[20].step = StepCustomColours;
    table[21].step = StepSweepTrail;
    table[22] = {StepKeyPhases, 22, PrepareKeyPhases, nullptr};
    table[23].step = StepBlink;
    table[24].step = StepCheckerboard;
    table[25] = {StepKeyFlash, 25, PrepareDefault, FlashKeyCross};
    table[26] = {StepBreathingFourColours, 5, PrepareDefault, nullptr};
    table[27] = {StepBlinkFourColours, 23, PrepareDefault, nullptr};
    table[28] = {StepOff, 28, PrepareDefault, nullptr};
    table[kMusicMode].step = StepMusic;
    table[kOutsideColourMode].step = StepOutsideColour;
    return table;
}();

const ModeStep& modeStepOf(uint8_t mode)
{
    // Modes 31 and above get kDefaultStep, whose row 0 holds the usual thresholds.
    return mode < ModeStepTable.size() ? ModeStepTable[mode] : kDefaultStep;
}

uint32_t stepPeriodTicks(uint8_t mode, uint8_t speed)
{
    // Music ignores speed: always 2 ticks.
    if (mode == kMusicMode) return kMusicPeriodTicks;
    const uint8_t row = modeStepOf(mode).thresholdRow;
    // Example: mode 2 at speed 1 reads row 2 and gets 8 ticks; at speed 9 the speed is clamped to
    // 4, the threshold 0 becomes 1, and the mode steps on every tick.
    const uint8_t threshold = SpeedThresholds[row][std::min<size_t>(speed, kSpeedCount - 1)];
    return std::max<uint32_t>(threshold, 1);
}

}  // namespace norvane::lighting

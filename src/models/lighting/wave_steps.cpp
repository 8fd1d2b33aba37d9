// Colour moving across the keyboard: by column, by row, along the snake and per key.
#include "models/lighting/mode_steps.h"

#include <cstdlib>

namespace norvane::lighting {
namespace {

constexpr int kShortCurveSize = static_cast<int>(ShortBreathingCurve.size());
constexpr unsigned kColumnWheelStep = 7;
constexpr unsigned kRowWheelStep = 24;
constexpr int kRowCurveStep = 16;
constexpr int kSnakeStep = 5;

// The wheel index of the first column or row: the phase one on, moved past the first third of the
// wheel.
unsigned firstWheelIndex(uint8_t phase)
{
    const unsigned index = phase + 1u;
    return index < 64 ? phase + 65u : index;
}

// The next column's or row's index: `step` further round the wheel, taken as a byte that wraps
// back to the wheel's start past its end.
unsigned nextWheelIndex(unsigned index, unsigned step)
{
    const unsigned wrapFrom = kWheelSize - step;
    const unsigned wrapTo = wrapFrom + 63;
    return (index >= wrapFrom && index <= wrapTo ? index + step + 64 : index + step) & 0xFF;
}

void fillColumn(LightingState& state, size_t column, Rgb colour, uint8_t alpha)
{
    for (uint8_t key : KeyGrid[column]) {
        if (isGridKey(key)) state.setKey(key, colour, alpha);
    }
}

void fillRow(LightingState& state, size_t row, Rgb colour, uint8_t alpha)
{
    for (const auto& column : KeyGrid) {
        if (isGridKey(column[row])) state.setKey(column[row], colour, alpha);
    }
}

// A wave over the lines (columns or rows) of the grid: in multi-colour the wheel from the phase on,
// wheelStep further round for every next line; in single colour the fixed colour at the short
// breath's level, curveStep further on for every next line.
template <typename FillLine>
void waveAcross(LightingState& state, size_t lines, unsigned wheelStep, int curveStep, FillLine fillLine)
{
    if (state.multiColour()) {
        state.phase = AdvancePhase(state.direction(), kWheelSize, state.phase, 1);
        unsigned index = firstWheelIndex(state.phase);
        for (size_t line = 0; line < lines; ++line) {
            fillLine(state, line, wheelColour(index), state.brightness());
            index = nextWheelIndex(index, wheelStep);
        }
        return;
    }
    state.phase = AdvancePhase(state.direction(), kShortCurveSize, state.phase, 1);
    int index = (state.phase + 1) % kShortCurveSize;
    for (size_t line = 0; line < lines; ++line) {
        fillLine(state, line, state.fixedColour(), state.scaleLevel(ShortBreathingCurve[index]));
        index = (index + curveStep) % kShortCurveSize;
    }
}

}  // namespace

// Mode 1: a rainbow (or waves of the fixed colour) flowing across the columns.
bool StepColumnWave(LightingState& state)
{
    waveAcross(state, kGridColumns, kColumnWheelStep, static_cast<int>(kColumnWheelStep), fillColumn);
    return true;
}

// Mode 2: a bright bar three columns wide bounces from side to side, its hue drifting.
bool StepScannerBar(LightingState& state)
{
    constexpr int kTravel = static_cast<int>(kGridColumns) + 3;  // from just before column 0 to just past 22
    constexpr int kBarFalloff = 100;
    state.phase = AdvancePhase(state.direction(), 2 * kTravel, state.phase, 1);
    const int centre = (state.phase < kTravel ? state.phase : 2 * kTravel - state.phase) - 2;
    const Rgb colour = state.multiColour() ? wheelColour(state.phase * 7u) : state.fixedColour();
    for (size_t column = 0; column < kGridColumns; ++column) {
        const int distance = std::abs(static_cast<int>(column) - centre);
        const int level = std::max(0, 255 - kBarFalloff * distance);
        fillColumn(state, column, colour, state.scaleLevel(static_cast<uint8_t>(level)));
    }
    return true;
}

// Mode 3: colour running along the snake path.
bool StepSnakeSweep(LightingState& state)
{
    const bool multi = state.multiColour();
    const int limit = multi ? static_cast<int>(kWheelSize) : kShortCurveSize;
    state.phase = AdvancePhase(state.direction(), limit, state.phase, 1);
    for (size_t n = 0; n < SnakeOrder.size(); ++n) {
        const uint8_t key = SnakeOrder[n];
        if (key == kNoKey) continue;
        const int index = (state.phase + kSnakeStep * static_cast<int>(n)) % limit;
        if (multi) {
            state.setKey(key, wheelColour(index), state.brightness());
        } else {
            state.setKey(key, state.fixedColour(), state.scaleLevel(ShortBreathingCurve[index]));
        }
    }
    return true;
}

// Mode 12: a rainbow (or waves of the fixed colour) flowing over the six rows.
bool StepRowWave(LightingState& state)
{
    waveAcross(state, kGridRows, kRowWheelStep, kRowCurveStep, fillRow);
    return true;
}

// Mode 22: every key runs round the wheel from the phase its place gave it, so diagonal bands of
// colour (of brightness in single colour) sweep over the keyboard.
bool StepKeyPhases(LightingState& state)
{
    forEachGridKey([&](size_t, size_t, uint8_t key) {
        uint8_t& phase = state.keyPhase[key];
        phase = AdvancePhase(state.direction(), kWheelSize, phase, 1);
        if (state.multiColour()) {
            state.setKey(key, wheelColour(phase), state.brightness());
        } else {
            state.setKey(key, state.fixedColour(), state.scaleLevel(BreathingCurve[phase * BreathingCurve.size() / kWheelSize]));
        }
    });
    return true;
}

void PrepareKeyPhases(LightingState& state)
{
    constexpr int kColumnStep = 8;
    constexpr int kRowStep = 35;
    constexpr int wheel = static_cast<int>(kWheelSize);
    forEachGridKey([&](size_t column, size_t row, uint8_t key) {
        const int phase = wheel - kColumnStep * static_cast<int>(column) - kRowStep * static_cast<int>(row);
        state.keyPhase[key] = static_cast<uint8_t>(((phase % wheel) + wheel) % wheel);
    });
}

}  // namespace norvane::lighting

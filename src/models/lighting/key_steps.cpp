// Effects that give every key a life of its own.
#include "models/lighting/mode_steps.h"

namespace norvane::lighting {
namespace {

constexpr int kRaindropsPerStep = 6;
constexpr int kRaindropFade = 10;
constexpr int kSweepFade = 21;
constexpr uint8_t kSweepHeadLevel = 254;
// The six pure hues of the wheel, for keys that should stand out from each other.
constexpr uint8_t kHueSpacing = kWheelSize / 6;

uint8_t breathAt(uint8_t phase)
{
    return BreathingCurve[phase * BreathingCurve.size() / kWheelSize];
}

}  // namespace

// Mode 10: a few random keys light up in random colours every step and die away.
bool StepRaindrops(LightingState& state)
{
    for (size_t key = 0; key < kFirstVirtualKey; ++key) state.fadeKey(key, kRaindropFade);
    for (int drop = 0; drop < kRaindropsPerStep; ++drop) {
        const uint8_t key = RaindropKeys[state.random() % RaindropKeys.size()];
        state.level[key] = 255;
        state.colour[key] = state.randomWheelIndex();
    }
    for (size_t key = 0; key < kFirstVirtualKey; ++key) state.drawKeyAtLevel(key);
    return true;
}

// Mode 11: every key runs round the wheel from its own phase.
bool StepKeyColourCycle(LightingState& state)
{
    for (size_t key = 0; key < keyNumberCount; ++key) {
        const int next = state.keyPhase[key] + 1;
        state.keyPhase[key] = static_cast<uint8_t>(next >= static_cast<int>(kWheelSize) ? 0 : next);
    }
    for (size_t key = 0; key < kFirstVirtualKey; ++key) state.setKey(key, wheelColour(state.keyPhase[key]), state.brightness());
    return true;
}

// Mode 15: every key breathes at its own time, in a new colour at every breath.
bool StepRandomBreathing(LightingState& state)
{
    for (size_t key = 0; key < kFirstVirtualKey; ++key) {
        const int next = state.keyPhase[key] + 1;
        if (next >= static_cast<int>(kWheelSize)) {
            state.keyPhase[key] = 0;
            state.colour[key] = state.randomWheelIndex();
        } else {
            state.keyPhase[key] = static_cast<uint8_t>(next);
        }
        state.setKey(key, state.keyColour(key), state.scaleLevel(breathAt(state.keyPhase[key])));
    }
    return true;
}

// The breaths start spread over the whole cycle, each in one of the six pure hues.
void PrepareRandomBreathing(LightingState& state)
{
    for (size_t key = 0; key < kFirstVirtualKey; ++key) {
        state.keyPhase[key] = state.randomWheelIndex();
        state.colour[key] = static_cast<uint8_t>(state.random() % 6 * kHueSpacing);
    }
}

// Mode 21: a cursor runs along the rows and leaves a fading trail.
bool StepSweepTrail(LightingState& state)
{
    if (state.direction() != 0) {
        state.cursor = static_cast<uint8_t>(state.cursor + 1 >= static_cast<int>(kSweepLength) ? 0 : state.cursor + 1);
    } else {
        state.cursor = static_cast<uint8_t>(state.cursor == 0 ? kSweepLength - 1 : state.cursor - 1);
    }
    for (size_t key = 0; key < kFirstVirtualKey; ++key) state.fadeKey(key, kSweepFade);
    if (const uint8_t key = SweepSequence[state.cursor]; key != kNoKey) state.level[key] = kSweepHeadLevel;
    for (size_t key = 0; key < kFirstVirtualKey; ++key) state.drawKeyAtLevel(key);
    return true;
}

// Every key starts at a random phase in a random colour, so that the per-key effects do not begin
// in step.
void PrepareDefault(LightingState& state)
{
    for (size_t key = 0; key < keyNumberCount; ++key) {
        state.keyPhase[key] = state.randomWheelIndex();
        state.colour[key] = state.randomWheelIndex();
    }
}

}  // namespace norvane::lighting

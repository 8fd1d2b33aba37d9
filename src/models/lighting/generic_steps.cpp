// The effect steps every device kind shares, and the keyboard's breathing and static colours.
#include "models/lighting/mode_steps.h"

namespace norvane::lighting {
namespace {

// The blink steps toggle after this many 200 ms units, by speed 0..4.
constexpr std::array<uint8_t, 5> kBlinkUnits = {8, 6, 4, 2, 1};
constexpr uint32_t kBlinkUnitMs = 200;
constexpr uint8_t kBlinkColourStep = 16;
constexpr uint8_t kStaticFirstRingColour = 150;
constexpr uint8_t kStaticRingColourStep = 12;

// Shared by both blink steps. Once the speed's interval has passed since the last toggle, it flips
// on/off and advances the colour, then draws the whole frame dark or lit.
bool blink(LightingState& state, bool fourColours)
{
    // Speed 2 gives 4 × 200 = 800 ms. Speeds above 4 are clamped to index 4, so they give 200 ms.
    const uint32_t intervalMs = kBlinkUnits[std::min<size_t>(state.settings.speed, kBlinkUnits.size() - 1)] * kBlinkUnitMs;
    if (state.nowMs - state.lastBlinkMs >= intervalMs) {
        state.blinkOn = !state.blinkOn;
        state.lastBlinkMs = state.nowMs;
        if (fourColours) {
            // Goes round the four colours: after index 3 comes 0.
            state.fourColourIndex = static_cast<uint8_t>((state.fourColourIndex + 1) % FourColours.size());
        } else {
            // Steps 16 along the wheel and restarts at 0 rather than wrapping: from 176, 192 is
            // past the wheel and gives 0.
            const int next = state.colourIndex + kBlinkColourStep;
            state.colourIndex = static_cast<uint8_t>(next >= static_cast<int>(kWheelSize) ? 0 : next);
        }
    }
    if (!state.blinkOn) {
        state.fillFrame({}, 0);
    } else if (fourColours) {
        state.fillFrame(FourColours[state.fourColourIndex], state.brightness());
    } else {
        state.fillFrame(state.multiColour() ? wheelColour(state.colourIndex) : state.fixedColour(), state.brightness());
    }
    return true;
}

}  // namespace

// One wheel entry per step in the state's direction, with every key in the same colour.
bool StepColourCycle(LightingState& state)
{
    state.colourIndex = AdvancePhase(state.direction(), kWheelSize, state.colourIndex, 1);
    state.fillFrame(wheelColour(state.colourIndex), state.brightness());
    return true;
}

bool StepBlink(LightingState& state)
{
    return blink(state, false);
}

bool StepBlinkFourColours(LightingState& state)
{
    return blink(state, true);
}

bool StepBreathingFourColours(LightingState& state)
{
    state.phase = AdvancePhase(state.direction(), BreathingCurve.size(), state.phase, 1);
    // A new colour starts each time the phase comes back to 0, so once per 128-step breath.
    if (state.phase == 0) state.fourColourIndex = static_cast<uint8_t>((state.fourColourIndex + 1) % FourColours.size());
    state.fillFrame(FourColours[state.fourColourIndex], state.scaleLevel(BreathingCurve[state.phase]));
    return true;
}

bool StepOff(LightingState& state)
{
    state.fillFrame({}, 0);
    return false;
}

bool StepBreathing(LightingState& state)
{
    // Always runs forward, unlike the four-colour breathing: phase 127 goes to 0.
    state.phase = static_cast<uint8_t>(state.phase + 1 >= static_cast<int>(BreathingCurve.size()) ? 0 : state.phase + 1);
    const uint8_t alpha = state.scaleLevel(BreathingCurve[state.phase]);
    forEachGridKey([&](size_t column, size_t, uint8_t key) {
        // In multi-colour mode each column has its own hue: column 10 takes wheel entry 70.
        state.setKey(key, state.multiColour() ? wheelColour(7 * column) : state.fixedColour(), alpha);
    });
    return true;
}

bool StepStatic(LightingState& state)
{
    // A single colour is a flat fill and does not move, so the step reports false.
    if (!state.multiColour()) {
        state.fillFrame(state.fixedColour(), state.brightness());
        return false;
    }
    // Cleared first, so keys in no ring, or not on this keyboard, stay dark.
    state.fillFrame({}, 0);
    for (size_t ring = 0; ring < kRingCount; ++ring) {
        // Ring colours step down by 12 from 150: ring 0 takes entry 150 and ring 11 takes 150 −
        // 132 = 18.
        const Rgb colour = wheelColour(kStaticFirstRingColour - kStaticRingColourStep * ring);
        for (uint8_t key : CentreRings[ring]) {
            // Only keys the keyboard has: the rings are drawn as the keyboard draws them.
            if (key != kNoKey && state.maps.keyIndex[key] != kNoKeyPosition) state.setKey(key, colour, state.brightness());
        }
    }
    return false;
}

}  // namespace norvane::lighting

// Pictures that stand still until the settings or the input change.
#include "models/lighting/mode_steps.h"

namespace norvane::lighting {
namespace {

constexpr uint8_t kColumnGradientStep = 8;

uint8_t colourByte(int32_t value)
{
    return static_cast<uint8_t>(std::clamp<int32_t>(value, 0, 255));
}

}  // namespace

// Mode 17: one colour of the wheel chosen by the alternate LED mode.
bool StepAlternateLedColour(LightingState& state)
{
    uint8_t index;
    switch (state.settings.zzccLedMode) {
    case 1:
        index = 25;
        break;
    case 2:
        index = 70;
        break;
    case 3:
        index = 95;
        break;
    default:
        index = 174;
        break;
    }
    state.fillFrame(wheelColour(index), state.brightness());
    return false;
}

// Mode 20: every key in its own colour of the custom group.
bool StepCustomColours(LightingState& state)
{
    state.fillFrame({}, 0);
    for (size_t key = 0; key < kFirstVirtualKey; ++key) state.setKey(key, state.customColours[key], state.brightness());
    return false;
}

// Mode 30: every key in the colour given from outside, or in its own one when it came key by key.
bool StepOutsideColour(LightingState& state)
{
    if (state.outsideColourPerKey) {
        for (size_t key = 0; key < state.frame.size(); ++key) state.setKey(key, state.outsideKeyColours[key], state.brightness());
        return false;
    }
    const auto& input = state.outsideColour;
    state.fillFrame({colourByte(input[0]), colourByte(input[1]), colourByte(input[2])}, state.brightness());
    return false;
}

// Every other mode: the fixed colour, or in multi-colour a still rainbow from left to right.
bool StepDefault(LightingState& state)
{
    state.fillFrame({}, 0);
    forEachGridKey([&](size_t column, size_t, uint8_t key) {
        state.setKey(key, state.multiColour() ? wheelColour(kColumnGradientStep * column) : state.fixedColour(),
                     state.brightness());
    });
    return false;
}

}  // namespace norvane::lighting

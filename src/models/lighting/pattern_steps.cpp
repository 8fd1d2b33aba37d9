// Moving pictures drawn over the key grid: meteors, a radar beam, fire, ripples and a checkerboard.
#include "models/lighting/mode_steps.h"

#include <cmath>
#include <numbers>

namespace norvane::lighting {
namespace {

constexpr int kMeteorFade = 13;
// A meteor's counter: its head is on row `counter` while that is a row; past the last row its
// trail dies away, and then it waits (counting up through 255 back to 0) for its next fall.
constexpr uint8_t kMeteorTrailSteps = 6;
constexpr uint32_t kMeteorLongestWait = 14;
constexpr uint8_t kMeteorColumnHueStep = 8;

constexpr int kRadarFade = 14;
constexpr int kRadarBeamWidth = 4;

constexpr int kRippleFade = 18;
constexpr int kRipplePeriod = kRingCount + 4;  // the rings, then a short dark pause
constexpr uint8_t kRippleHueStep = 28;

constexpr uint8_t kCheckerHueStep = 16;

uint8_t meteorWait(LightingState& state)
{
    return static_cast<uint8_t>(256 - 1 - state.random() % kMeteorLongestWait);
}

// The angle of every key round the centre of the grid, as a wheel index.
const std::array<uint8_t, kFirstVirtualKey>& keyAngles()
{
    static const std::array<uint8_t, kFirstVirtualKey> angles = [] {
        std::array<uint8_t, kFirstVirtualKey> result{};
        constexpr double centreColumn = (kGridColumns - 1) / 2.0;
        constexpr double centreRow = (kGridRows - 1) / 2.0;
        forEachGridKey([&](size_t column, size_t row, uint8_t key) {
            const double angle = std::atan2(row - centreRow, column - centreColumn);  // -pi..pi
            const double turn = (angle + std::numbers::pi) / (2 * std::numbers::pi);  // 0..1
            result[key] = static_cast<uint8_t>(std::min<double>(turn * kWheelSize, kWheelSize - 1));
        });
        return result;
    }();
    return angles;
}

uint8_t heatAt(const LightingState& state, int column, size_t row)
{
    if (column < 0 || column >= static_cast<int>(kGridColumns)) return 0;
    const uint8_t key = KeyGrid[static_cast<size_t>(column)][row];
    return key == kNoKey ? 0 : state.level[key];
}

bool ringKeyHasPosition(const LightingState& state, uint8_t key)
{
    return key != kNoKey && state.maps.keyIndex[key] != kNoKeyPosition;
}

}  // namespace

// Mode 13: meteors fall down the columns (rise with variant 0) trailing fading tails in drifting hues.
bool StepMeteorRain(LightingState& state)
{
    for (size_t key = 0; key < kFirstVirtualKey; ++key) state.fadeKey(key, kMeteorFade);
    state.colourIndex = static_cast<uint8_t>((state.colourIndex + 1) % kWheelSize);
    for (size_t column = 0; column < kGridColumns; ++column) {
        uint8_t& counter = state.ring[column];
        counter = static_cast<uint8_t>(counter + 1);
        if (counter >= kGridRows + kMeteorTrailSteps && counter < 128) counter = meteorWait(state);
        if (counter >= kGridRows) continue;
        const size_t row = state.direction() != 0 ? counter : kGridRows - 1 - counter;
        const uint8_t key = KeyGrid[column][row];
        if (!isGridKey(key)) continue;
        state.level[key] = 255;
        state.colour[key] = static_cast<uint8_t>((state.colourIndex + kMeteorColumnHueStep * column) % kWheelSize);
    }
    for (size_t key = 0; key < kFirstVirtualKey; ++key) state.drawKeyAtLevel(key);
    return true;
}

void PrepareMeteorRain(LightingState& state)
{
    for (uint8_t& counter : state.ring) counter = meteorWait(state);
}

// Mode 14: a radar beam turns round the keyboard's centre with an afterglow, keys in their angle's hue.
bool StepRadarSweep(LightingState& state)
{
    state.phase = AdvancePhase(state.direction(), kWheelSize, state.phase, kRadarBeamWidth);
    const std::array<uint8_t, kFirstVirtualKey>& angles = keyAngles();
    for (size_t key = 0; key < kFirstVirtualKey; ++key) {
        state.fadeKey(key, kRadarFade);
        const int behindBeam = (angles[key] - state.phase + static_cast<int>(kWheelSize)) % static_cast<int>(kWheelSize);
        if (behindBeam < kRadarBeamWidth) {
            state.level[key] = 255;
            state.colour[key] = angles[key];
        }
        state.drawKeyAtLevel(key);
    }
    return true;
}

// Mode 16: flames flicker up from the bottom row, yellow at the heart to dark red at the tips.
bool StepFire(LightingState& state)
{
    constexpr uint32_t kCoolingRange = 40;
    constexpr int kLeastCooling = 8;
    constexpr uint32_t kEmberRange = 96;
    constexpr int kLeastEmber = 160;
    // Row by row from the top, each cell taking the heat of the three cells below it before those
    // change: the heat rises one row per step.
    for (size_t row = 0; row + 1 < kGridRows; ++row) {
        for (size_t column = 0; column < kGridColumns; ++column) {
            const uint8_t key = KeyGrid[column][row];
            if (key == kNoKey) continue;
            const int c = static_cast<int>(column);
            const int below = heatAt(state, c - 1, row + 1) + 2 * heatAt(state, c, row + 1) + heatAt(state, c + 1, row + 1);
            const int cooling = kLeastCooling + static_cast<int>(state.random() % kCoolingRange);
            state.level[key] = static_cast<uint8_t>(std::max(0, below / 4 - cooling));
        }
    }
    for (const auto& column : KeyGrid) {
        const uint8_t key = column[kGridRows - 1];
        if (key != kNoKey) state.level[key] = static_cast<uint8_t>(kLeastEmber + state.random() % kEmberRange);
    }
    forEachGridKey([&](size_t, size_t, uint8_t key) {
        const uint8_t heat = state.level[key];
        const Rgb colour = state.multiColour() ? wheelColour(heat * 32u / 256u) : state.fixedColour();
        // Glowing already while it cools: the cooler rows stay visible as a dark red.
        state.setKey(key, colour, state.scaleLevel(static_cast<uint8_t>(std::min(255, heat * 3 / 2))));
    });
    return true;
}

void PrepareFire(LightingState& state)
{
    for (const auto& column : KeyGrid) {
        const uint8_t key = column[kGridRows - 1];
        if (key != kNoKey) state.level[key] = static_cast<uint8_t>(state.random());
    }
}

// Mode 18: rings of light ripple out from the centre key (in with variant 0), each in the next hue.
bool StepRingRipple(LightingState& state)
{
    state.phase = AdvancePhase(state.direction(), kRipplePeriod, state.phase, 1);
    if (state.phase == 0) state.colourIndex = static_cast<uint8_t>((state.colourIndex + kRippleHueStep) % kWheelSize);
    for (size_t key = 0; key < kFirstVirtualKey; ++key) state.fadeKey(key, kRippleFade);
    if (state.phase < kRingCount) {
        for (uint8_t key : CentreRings[state.phase]) {
            if (!ringKeyHasPosition(state, key)) continue;
            state.level[key] = 255;
            state.colour[key] = state.colourIndex;
        }
    }
    for (size_t key = 0; key < kFirstVirtualKey; ++key) state.drawKeyAtLevel(key);
    return true;
}

// Mode 24: a checkerboard whose two colours (opposite hues) breathe against each other.
bool StepCheckerboard(LightingState& state)
{
    state.phase = AdvancePhase(state.direction(), BreathingCurve.size(), state.phase, 1);
    if (state.phase == 0) state.colourIndex = static_cast<uint8_t>((state.colourIndex + kCheckerHueStep) % kWheelSize);
    const uint8_t breath = BreathingCurve[state.phase];
    const Rgb first = state.multiColour() ? wheelColour(state.colourIndex) : state.fixedColour();
    const Rgb second = state.multiColour() ? wheelColour(state.colourIndex + kWheelSize / 2) : state.fixedColour();
    forEachGridKey([&](size_t column, size_t row, uint8_t key) {
        const bool even = (column + row) % 2 == 0;
        state.setKey(key, even ? first : second, state.scaleLevel(even ? breath : static_cast<uint8_t>(255 - breath)));
    });
    return true;
}

}  // namespace norvane::lighting

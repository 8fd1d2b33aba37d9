#pragma once

#include "models/lighting/lighting_state.h"
#include "models/lighting/mode_step_table.h"
#include "models/lighting/step_clock.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace norvane::lighting {

// The keyboard's lighting engine without its thread: the state, the light settings it follows, the
// steps of the modes and the clock they keep. Not thread-safe; its owner locks it.
class LightingEngine {
public:
    const LightingState& state() const { return state_; }
    const std::array<uint32_t, keyNumberCount>& frame() const { return state_.frame; }
    uint8_t mode() const { return state_.settings.selectItem; }

    // New light settings and music sub-effect. The first settings, a mode other than the one
    // before, and the custom mode every time reset the engine and prepare the mode; true when
    // they did.
    bool applySettings(const LightInfo& settings, int musicEffect);
    // Resets the engine and runs the preparation of the settings' mode.
    void prepareMode();
    // Runs one step of the mode at the given time; false when the frame will not change again
    // without new settings or input.
    bool step(uint32_t nowMs);
    // Ticks of the step clock between two steps of the current mode and speed.
    uint32_t stepPeriodTicks() const { return lighting::stepPeriodTicks(mode(), state_.settings.speed); }

    // The step clock, in ticks since the light thread started. While the frame moves, the steps due
    // by `tick` run one by one, each at its own tick, so that one call after many ticks leaves the
    // frame as a call on every tick would; true when a step ran.
    bool runDueSteps(uint64_t tick);
    // A step at once, outside the schedule (new settings, or input to a settled frame): it counts
    // as the step of `tick`.
    void stepNow(uint64_t tick, uint32_t nowMs);
    // Whether the frame goes on changing without new settings or input.
    bool animating() const { return animating_; }
    // The tick of the next scheduled step.
    uint64_t nextStepTick() const { return schedule_.nextTick(stepPeriodTicks()); }
    // The clock starts again: the first step is due at once.
    void restartClock();

    // A key number pressed or released: handed to the current mode's key handler.
    void reactiveInput(size_t keyNumber, bool pressed);
    // Clears the per-key levels the key presses left.
    void clearReactiveLevels();
    // Band levels of the music (the first 25 values count) and the six values of the outside
    // colour (red, green, blue first); fewer values leave the rest as they were.
    void feedAudioLevels(std::span<const int32_t> values);
    void feedAudioBands(std::span<const int32_t> values);
    // The outside colour of each key, by key number; keys past the list stay black.
    void feedOutsideKeyColours(std::span<const Rgb> colours);

    void setKeyMaps(const KeyIndexMaps& maps) { state_.maps = maps; }
    // Custom colours by key number; keys past the list keep theirs.
    void setCustomColours(std::span<const Rgb> colours);
    const std::array<Rgb, keyNumberCount>& customColours() const { return state_.customColours; }
    // For tests and the picture sheet: the random sequence starts again from this seed.
    void seedRandom(uint32_t seed) { state_.randomState = seed != 0 ? seed : 1; }

private:
    LightingState state_;
    // The first settings always prepare their mode.
    bool prepared_ = false;
    StepSchedule schedule_;
    bool animating_ = true;
};

}  // namespace norvane::lighting

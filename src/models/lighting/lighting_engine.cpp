/*
 * Drives one LightingState through the mode table. Settings prepare the mode and steps run through
 * modeStepOf(mode()), while the step schedule decides which ticks get a step. runDueSteps replays
 * each due tick's step in order for as long as steps report that the frame moves; once one reports
 * a settled frame, nothing more runs until restartClock or stepNow sets animating_ again. Inputs
 * are copied into the state, cut to the size of its arrays.
 */
#include "models/lighting/lighting_engine.h"

#include <algorithm>
#include <optional>

namespace norvane::lighting {

bool LightingEngine::applySettings(const LightInfo& settings, int musicEffect)
{
    // Compared before state_.settings is overwritten on the next line; after that the old mode is
    // gone.
    const bool modeChanged = settings.selectItem != state_.settings.selectItem;
    state_.settings = settings;
    state_.musicEffect = musicEffect;
    // Mode 20 is prepared again on every call. Other modes keep their animation when only colour,
    // speed or brightness change, and their steps read the new settings.
    if (prepared_ && !modeChanged && settings.selectItem != kCustomColourMode) return false;
    prepareMode();
    return true;
}

void LightingEngine::prepareMode()
{
    prepared_ = true;
    state_.resetAnimation();
    // No key of the previous mode's picture survives into the new one.
    state_.frame.fill(0);
    modeStepOf(mode()).prepare(state_);
}

bool LightingEngine::step(uint32_t nowMs)
{
    state_.nowMs = nowMs;
    return modeStepOf(mode()).step(state_);
}

bool LightingEngine::runDueSteps(uint64_t tick)
{
    bool stepped = false;
    const uint32_t periodTicks = stepPeriodTicks();
    while (animating_) {
        const std::optional<uint64_t> due = schedule_.nextDue(tick, periodTicks);
        if (!due) break;
        // Each step runs at its own tick's time rather than now. A false result ends the loop, so
        // due ticks after a settled frame are not run.
        animating_ = step(millisecondsOfTick(*due));
        schedule_.stepped(*due);
        stepped = true;
    }
    return stepped;
}

void LightingEngine::stepNow(uint64_t tick, uint32_t nowMs)
{
    animating_ = step(nowMs);
    schedule_.stepped(tick);
}

void LightingEngine::restartClock()
{
    schedule_ = StepSchedule();
    animating_ = true;
}

void LightingEngine::reactiveInput(size_t keyNumber, bool pressed)
{
    if (KeyHandler handler = modeStepOf(mode()).keys) handler(state_, keyNumber, pressed);
}

void LightingEngine::clearReactiveLevels()
{
    state_.level.fill(0);
    for (auto& plane : state_.planes) plane.fill(0);
}

void LightingEngine::feedAudioLevels(std::span<const int32_t> values)
{
    TakeAudioLevels(state_, values.data(), values.size());
}

void LightingEngine::feedAudioBands(std::span<const int32_t> values)
{
    std::copy_n(values.begin(), std::min(values.size(), state_.outsideColour.size()), state_.outsideColour.begin());
    state_.outsideColourPerKey = false;
}

void LightingEngine::feedOutsideKeyColours(std::span<const Rgb> colours)
{
    // Cleared first, so keys past the list are reset rather than kept.
    state_.outsideKeyColours.fill(Rgb{});
    std::copy_n(colours.begin(), std::min(colours.size(), state_.outsideKeyColours.size()), state_.outsideKeyColours.begin());
    state_.outsideColourPerKey = true;
}

void LightingEngine::setCustomColours(std::span<const Rgb> colours)
{
    std::copy_n(colours.begin(), std::min(colours.size(), state_.customColours.size()), state_.customColours.begin());
}

}  // namespace norvane::lighting

#pragma once

#include "models/lighting/lighting_state.h"

#include <cstddef>

namespace norvane::lighting {

// One step of a light mode: fills the frame and advances the state. The result says whether the
// frame goes on changing by itself: false when only new settings or input can change it again.
using StepFunction = bool (*)(LightingState&);
// Sets up the per-key records of a mode after the engine was reset for it.
using PrepareFunction = void (*)(LightingState&);
// A key number pressed (true) or released on the keyboard.
using KeyHandler = void (*)(LightingState&, size_t key, bool pressed);

// The effect steps every device kind shares.
bool StepColourCycle(LightingState& state);
bool StepBlink(LightingState& state);
bool StepBlinkFourColours(LightingState& state);
bool StepBreathingFourColours(LightingState& state);
bool StepOff(LightingState& state);

// The keyboard's forms of breathing (by grid column) and of the static colours (rings round the
// centre in multi-colour).
bool StepBreathing(LightingState& state);
bool StepStatic(LightingState& state);

// Waves.
bool StepColumnWave(LightingState& state);
bool StepScannerBar(LightingState& state);
bool StepSnakeSweep(LightingState& state);
bool StepRowWave(LightingState& state);
bool StepKeyPhases(LightingState& state);
void PrepareKeyPhases(LightingState& state);

// Fixed pictures.
bool StepAlternateLedColour(LightingState& state);
bool StepCustomColours(LightingState& state);
bool StepOutsideColour(LightingState& state);
bool StepDefault(LightingState& state);

// Per-key effects.
bool StepRaindrops(LightingState& state);
bool StepKeyColourCycle(LightingState& state);
bool StepRandomBreathing(LightingState& state);
void PrepareRandomBreathing(LightingState& state);
bool StepSweepTrail(LightingState& state);
void PrepareDefault(LightingState& state);

// Effects that answer key presses.
bool StepKeyFlash(LightingState& state);
void FlashPressedKey(LightingState& state, size_t key, bool pressed);
void FlashKeyCross(LightingState& state, size_t key, bool pressed);
void SpreadFromKey(LightingState& state, size_t key, bool pressed);
bool StepCrossBurst(LightingState& state);
bool StepDiagonalBurst(LightingState& state);

// Patterns.
bool StepMeteorRain(LightingState& state);
void PrepareMeteorRain(LightingState& state);
bool StepRadarSweep(LightingState& state);
bool StepFire(LightingState& state);
void PrepareFire(LightingState& state);
bool StepRingRipple(LightingState& state);
bool StepCheckerboard(LightingState& state);

// Music: the sub-effect chosen by the colour record.
bool StepMusic(LightingState& state);
// New band levels: kept for the music steps; the beat counter of the beat sub-effect runs on them.
void TakeAudioLevels(LightingState& state, const int32_t* values, size_t count);

}  // namespace norvane::lighting

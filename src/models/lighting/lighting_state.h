#pragma once

#include "models/colour_frame.h"
#include "models/default_key_code_table.h"
#include "models/key_index_maps.h"
#include "models/lighting/colour_tables.h"
#include "models/lighting/key_layout_tables.h"
#include "models/lighting/phase_steps.h"
#include "profiles/profile_records.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace norvane::lighting {

inline constexpr size_t kColumnPlanes = 4;
inline constexpr size_t kAudioLevelCount = 25;
inline constexpr size_t kOutsideColourCount = 6;

// Everything the steps animate and read: the colour frame they fill (one entry per key number, as
// colour_frame.h packs it), the phases and per-key records they keep between steps, the light
// settings and the inputs from outside. Plain data, owned and locked by the engine.
struct LightingState {
    std::array<uint32_t, keyNumberCount> frame{};

    // Reset on every mode change.
    uint8_t phase = 0;
    uint8_t colourIndex = 0;
    uint8_t fourColourIndex = 0;
    bool blinkOn = false;
    uint32_t lastBlinkMs = 0;
    uint8_t cursor = 0;
    std::array<uint8_t, keyNumberCount> level{};
    std::array<uint8_t, keyNumberCount> colour{};
    std::array<uint8_t, keyNumberCount> keyPhase{};
    // One byte per grid column and plane: bit r is the cell of row r.
    std::array<std::array<uint8_t, kGridColumns>, kColumnPlanes> planes{};
    std::array<uint8_t, kGridColumns> ring{};

    // Kept across mode changes.
    LightInfo settings;
    // The music sub-effect (the colour record's first field).
    int musicEffect = 0;
    std::array<Rgb, keyNumberCount> customColours{};
    std::array<int32_t, kAudioLevelCount> audioLevels{};
    std::array<int32_t, kOutsideColourCount> outsideColour{};
    // The outside colour key by key, from a program that sets every key's colour; in use from the
    // first such colours until the next single outside colour.
    std::array<Rgb, keyNumberCount> outsideKeyColours{};
    bool outsideColourPerKey = false;
    // The music beat counter runs on across modes, as the audio does.
    uint32_t beatTotal = 0;
    KeyIndexMaps maps;
    // The time of the step being run, for the steps that count time rather than steps.
    uint32_t nowMs = 0;
    uint32_t randomState = 0x9E3779B9u;

    // Phases, per-key records and planes back to 0; the frame stays as it is until the next step.
    void resetAnimation()
    {
        phase = 0;
        colourIndex = 0;
        fourColourIndex = 0;
        blinkOn = false;
        lastBlinkMs = 0;
        cursor = 0;
        level.fill(0);
        colour.fill(0);
        keyPhase.fill(0);
        for (auto& plane : planes) plane.fill(0);
        ring.fill(0);
    }

    uint8_t brightness() const { return BrightnessLevels[std::min<size_t>(settings.light, BrightnessLevels.size() - 1)]; }
    bool multiColour() const { return settings.multiColor != 0; }
    Rgb fixedColour() const { return {settings.red, settings.green, settings.blue}; }
    // The variant byte as a direction for AdvancePhase.
    uint8_t direction() const { return settings.fx; }

    void setKey(size_t key, Rgb rgb, uint8_t alpha)
    {
        if (key < frame.size()) frame[key] = packFrameColour({rgb.red, rgb.green, rgb.blue, alpha});
    }
    void fillFrame(Rgb rgb, uint8_t alpha) { frame.fill(packFrameColour({rgb.red, rgb.green, rgb.blue, alpha})); }
    // The key's colour index on the wheel in multi-colour, the fixed colour otherwise.
    Rgb keyColour(size_t key) const { return multiColour() ? wheelColour(colour[key]) : fixedColour(); }
    // The key in its colour at the brightness scaled by its level.
    void drawKeyAtLevel(size_t key) { setKey(key, keyColour(key), scaleLevel(level[key])); }
    uint8_t scaleLevel(uint8_t value) const { return static_cast<uint8_t>(brightness() * value >> 8); }

    void fadeKey(size_t key, int schedule) { level[key] = FadeKeyLevel(level[key], schedule); }

    // A small, fast generator of its own, so that the animation can be replayed in tests.
    uint32_t random()
    {
        randomState ^= randomState << 13;
        randomState ^= randomState >> 17;
        randomState ^= randomState << 5;
        return randomState;
    }
    uint8_t randomWheelIndex() { return static_cast<uint8_t>(random() % kWheelSize); }
};

}  // namespace norvane::lighting

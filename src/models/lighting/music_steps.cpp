// The music-reactive light: seven pictures driven by the band levels of the audio capture.
#include "models/lighting/mode_step_table.h"
#include "models/lighting/mode_steps.h"

namespace norvane::lighting {
namespace {

constexpr int kMusicFade = 29;
// Band levels run from silence at 0 to full at this value.
constexpr int32_t kFullBandLevel = 2000;
// Hues of a level meter: green at rest, through yellow to red at the top.
constexpr uint8_t kMeterCalmHue = 64;
constexpr uint8_t kMeterLoudHue = 0;
constexpr size_t kCentreColumn = kGridColumns / 2;
constexpr size_t kSparklesAtFullLevel = 14;
// The beat sub-effect: the counter the levels feed, and where it lets a burst go.
constexpr uint32_t kBeatThreshold = 71;
constexpr uint8_t kBeatKey = 51;
// Sixteenths of its level a key of the spectrogram keeps as it moves one column on.
constexpr unsigned kWaterfallKeep = 15;

// The sub-effects by the colour record's number; 2 lets loud music burst from the centre key as
// mode 8's key presses do.
enum MusicEffect { SpectrumBars, RingMeter, BeatBursts, Pulse, RowMeters, Sparkles, Waterfall };

// A band's level as 0..255.
uint8_t bandStrength(const LightingState& state, size_t band)
{
    const int32_t level = std::clamp<int32_t>(state.audioLevels[band], 0, kFullBandLevel);
    return static_cast<uint8_t>(level * 255 / kFullBandLevel);
}

// The average of the bands first..first + count - 1, as 0..255.
uint8_t bandsStrength(const LightingState& state, size_t first, size_t count)
{
    unsigned sum = 0;
    for (size_t band = first; band < first + count && band < kAudioLevelCount; ++band) sum += bandStrength(state, band);
    return static_cast<uint8_t>(sum / count);
}

uint8_t loudness(const LightingState& state)
{
    return bandsStrength(state, 0, kAudioLevelCount);
}

// The meter hue for a position 0..span-1 along a meter.
uint8_t meterHue(size_t position, size_t span)
{
    return static_cast<uint8_t>(kMeterCalmHue - (kMeterCalmHue - kMeterLoudHue) * position / std::max<size_t>(span - 1, 1));
}

void fadeAll(LightingState& state)
{
    for (size_t key = 0; key < kFirstVirtualKey; ++key) state.fadeKey(key, kMusicFade);
}

void lightKey(LightingState& state, uint8_t key, uint8_t colourIndex, uint8_t level = 255)
{
    if (!isGridKey(key)) return;
    state.level[key] = std::max(state.level[key], level);
    state.colour[key] = colourIndex;
}

bool drawAll(LightingState& state)
{
    bool lit = false;
    for (size_t key = 0; key < kFirstVirtualKey; ++key) {
        state.drawKeyAtLevel(key);
        lit = lit || state.level[key] != 0;
    }
    return lit || loudness(state) != 0;
}

// A bar per column rising from the bottom with its band, its peak falling back slowly.
bool spectrumBars(LightingState& state)
{
    fadeAll(state);
    for (size_t column = 0; column < kGridColumns; ++column) {
        const size_t height = bandStrength(state, column * kAudioLevelCount / kGridColumns) * (kGridRows + 1) / 256;
        for (size_t fromBottom = 0; fromBottom < height; ++fromBottom) {
            lightKey(state, KeyGrid[column][kGridRows - 1 - fromBottom], meterHue(fromBottom, kGridRows));
        }
    }
    return drawAll(state);
}

// The rings round the centre light outwards as far as the music is loud.
bool ringMeter(LightingState& state)
{
    fadeAll(state);
    const size_t rings = loudness(state) * (kRingCount + 1) / 256;
    for (size_t ring = 0; ring < rings; ++ring) {
        for (uint8_t key : CentreRings[ring]) {
            if (key != kNoKey && state.maps.keyIndex[key] != kNoKeyPosition) lightKey(state, key, meterHue(ring, kRingCount));
        }
    }
    return drawAll(state);
}

// The whole keyboard pulses with the music in a hue that drifts round the wheel.
bool pulse(LightingState& state)
{
    state.colourIndex = static_cast<uint8_t>((state.colourIndex + 1) % kWheelSize);
    fadeAll(state);
    const uint8_t level = loudness(state);
    for (size_t key = 0; key < kFirstVirtualKey; ++key) lightKey(state, static_cast<uint8_t>(key), state.colourIndex, level);
    return drawAll(state);
}

// Each row is a meter of its own group of bands, spreading from the centre column to both sides.
bool rowMeters(LightingState& state)
{
    constexpr size_t kBandsPerRow = kAudioLevelCount / kGridRows;
    fadeAll(state);
    for (size_t row = 0; row < kGridRows; ++row) {
        const size_t reach = bandsStrength(state, row * kBandsPerRow, kBandsPerRow) * (kCentreColumn + 2) / 256;
        for (size_t distance = 0; distance < reach; ++distance) {
            const uint8_t hue = meterHue(distance, kCentreColumn + 1);
            if (kCentreColumn >= distance) lightKey(state, KeyGrid[kCentreColumn - distance][row], hue);
            if (kCentreColumn + distance < kGridColumns) lightKey(state, KeyGrid[kCentreColumn + distance][row], hue);
        }
    }
    return drawAll(state);
}

// Random keys sparkle up in random hues, more of them the louder the music.
bool sparkles(LightingState& state)
{
    fadeAll(state);
    const size_t count = loudness(state) * kSparklesAtFullLevel / 256;
    for (size_t sparkle = 0; sparkle < count; ++sparkle) {
        lightKey(state, RaindropKeys[state.random() % RaindropKeys.size()], state.randomWheelIndex());
    }
    return drawAll(state);
}

// A spectrogram scrolling from left to right, the bands now entering at every row's first key.
bool waterfall(LightingState& state)
{
    constexpr size_t kBandsPerRow = kAudioLevelCount / kGridRows;
    for (size_t column = kGridColumns; column-- > 0;) {
        for (size_t row = 0; row < kGridRows; ++row) {
            const uint8_t key = KeyGrid[column][row];
            if (!isGridKey(key)) continue;
            const uint8_t left = column > 0 ? KeyGrid[column - 1][row] : kNoKey;
            if (isGridKey(left)) {
                state.level[key] = static_cast<uint8_t>(state.level[left] * kWaterfallKeep / 16);
                state.colour[key] = state.colour[left];
            } else {
                state.level[key] = bandsStrength(state, row * kBandsPerRow, kBandsPerRow);
                state.colour[key] = meterHue(kGridRows - 1 - row, kGridRows);
            }
        }
    }
    return drawAll(state);
}

}  // namespace

bool StepMusic(LightingState& state)
{
    switch (state.musicEffect) {
    case RingMeter:
        return ringMeter(state);
    case BeatBursts:
        return StepCrossBurst(state) || loudness(state) != 0;
    case Pulse:
        return pulse(state);
    case RowMeters:
        return rowMeters(state);
    case Sparkles:
        return sparkles(state);
    case Waterfall:
        return waterfall(state);
    default:
        return spectrumBars(state);
    }
}

void TakeAudioLevels(LightingState& state, const int32_t* values, size_t count)
{
    const size_t taken = std::min(count, kAudioLevelCount);
    std::copy(values, values + taken, state.audioLevels.begin());
    if (state.settings.selectItem != kMusicMode || state.musicEffect != BeatBursts) return;

    // Every band adds less the louder it is (600 for silence, 0 at full level, 500 beyond it);
    // their average turns into a beat value of 0 (silence) to 25 (everything at full level).
    constexpr int kScale = 600;
    int sum = 0;
    for (size_t band = 0; band < kAudioLevelCount; ++band) {
        const int w = static_cast<int>(std::clamp<int64_t>(int64_t{state.audioLevels[band]} * kScale / kFullBandLevel, -kScale, 2 * kScale));
        sum += w > kScale ? 500 : kScale - w;
    }
    const int average = sum / static_cast<int>(kAudioLevelCount);
    const int beat = 25 - average * 25 / kScale;
    state.beatTotal += static_cast<uint32_t>(std::max(beat, 0));
    if (state.beatTotal >= kBeatThreshold) {
        state.beatTotal = 0;
        SpreadFromKey(state, kBeatKey, true);
    }
}

}  // namespace norvane::lighting

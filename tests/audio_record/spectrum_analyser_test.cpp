#include "audio_record/spectrum_analyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace norvane::audio_record {
namespace {

constexpr uint32_t kRate = 48000;
constexpr size_t kWindow = 4096;
constexpr size_t kBlock = 960;

std::vector<float> sine(double frequencyHz, double amplitude, size_t count, size_t start = 0)
{
    std::vector<float> samples(count);
    for (size_t n = 0; n < count; ++n) {
        samples[n] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequencyHz * static_cast<double>(start + n) / kRate));
    }
    return samples;
}

// The frame after the analyser has heard a whole window of the samples, block by block.
AudioFrame frameOf(SpectrumAnalyser& analyser, const std::vector<float>& samples)
{
    AudioFrame frame{};
    for (size_t start = 0; start + kBlock <= samples.size(); start += kBlock) {
        frame = analyser.analyse(std::span<const float>(samples).subspan(start, kBlock));
    }
    return frame;
}

// What the main window makes of a band: the mean of its first four values.
int32_t bandLevel(const AudioFrame& frame, size_t band)
{
    int32_t sum = 0;
    for (size_t part = 0; part < kSubBandsPerBand; ++part) sum += frame[band * kValuesPerBand + part];
    return sum / 4;
}

void expectInRangeAndReservedZero(const AudioFrame& frame)
{
    for (size_t index = 0; index < frame.size(); ++index) {
        ASSERT_GE(frame[index], 0) << index;
        ASSERT_LE(frame[index], kLevelFullScale) << index;
        if (index >= kBandCount * kValuesPerBand) {
            ASSERT_EQ(frame[index], 0) << index;
        }
    }
}

// Bands are 40 Hz * 400^(b/25) .. 40 Hz * 400^((b+1)/25), in quarters: a tone puts its energy in
// the band of its frequency and, where the frequency lines are dense enough to tell the quarters
// apart, in its sub-band, while bands two or more steps away stay far below.
TEST(SpectrumAnalyserTest, ASineLightsTheBandAndSubBandOfItsFrequency)
{
    struct Case {
        double frequencyHz;
        size_t band;
        int subBand;  // 0..3 inside the band; -1 where a line spacing of 11.7 Hz cannot tell them apart
    };
    const Case cases[] = {
        {92.0, 3, -1},    // 3.48 steps
        {1000.0, 13, 1},  // 13.43 steps
        {4000.0, 19, 0},  // 19.22 steps
        {12000.0, 23, 3}, // 23.80 steps
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.frequencyHz);
        SpectrumAnalyser analyser(kRate, kWindow);
        const AudioFrame frame = frameOf(analyser, sine(test.frequencyHz, 0.5, 2 * kWindow));
        expectInRangeAndReservedZero(frame);

        size_t loudestBand = 0;
        for (size_t band = 0; band < kBandCount; ++band) {
            if (bandLevel(frame, band) > bandLevel(frame, loudestBand)) loudestBand = band;
        }
        EXPECT_EQ(loudestBand, test.band);
        const auto* parts = &frame[test.band * kValuesPerBand];
        // The band as a whole holds the tone's power.
        EXPECT_GE(parts[kSubBandsPerBand], *std::max_element(parts, parts + kSubBandsPerBand));
        if (test.subBand < 0) continue;
        EXPECT_EQ(std::max_element(parts, parts + kSubBandsPerBand) - parts, test.subBand);
        for (size_t band = 0; band < kBandCount; ++band) {
            if (band + 2 <= test.band || band >= test.band + 2) {
                EXPECT_LT(bandLevel(frame, band), bandLevel(frame, test.band) / 2) << band;
            }
        }
    }
}

// 0 dB (a full-scale sine) is the top of the scale and each decibel below it is 2000 / 72 steps,
// down to 0 at -72 dB; louder than full scale stays at the top.
TEST(SpectrumAnalyserTest, LevelsFollowTheDecibelScale)
{
    struct Case {
        double amplitude;
        int32_t level;
    };
    const Case cases[] = {
        {1.0, 2000},
        {0.5, 1833},      // -6.02 dB
        {0.01, 889},      // -40 dB
        {0.0001, 0},      // -80 dB
        {4.0, 2000},      // +12 dB: clamped
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.amplitude);
        SpectrumAnalyser analyser(kRate, kWindow);
        const AudioFrame frame = frameOf(analyser, sine(1000.0, test.amplitude, 2 * kWindow));
        EXPECT_NEAR(frame[13 * kValuesPerBand + kSubBandsPerBand], test.level, 12);
    }
}

TEST(SpectrumAnalyserTest, SilenceGivesZerosAndTheLevelsFallBackWhenTheSoundStops)
{
    SpectrumAnalyser analyser(kRate, kWindow);
    EXPECT_EQ(frameOf(analyser, std::vector<float>(2 * kWindow, 0.0f)), AudioFrame{});

    const AudioFrame loud = frameOf(analyser, sine(1000.0, 0.5, 2 * kWindow));
    EXPECT_GT(loud[13 * kValuesPerBand + kSubBandsPerBand], 1500);
    // Once the window has passed over the end of the tone, nothing of it is left.
    std::vector<float> silence(kWindow + kBlock, 0.0f);
    EXPECT_EQ(frameOf(analyser, silence), AudioFrame{});
}

// Sound from other programs may be anything: every frame stays in range, with nothing undefined
// on the way from floats to integers.
TEST(SpectrumAnalyserTest, AnyInputGivesLevelsInRange)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> fullScaleNoise(2 * kWindow);
    for (float& sample : fullScaleNoise) sample = noise(random);
    std::vector<float> square(2 * kWindow);
    for (size_t n = 0; n < square.size(); ++n) square[n] = (n / 24) % 2 ? 1.0f : -1.0f;
    const float infinity = std::numeric_limits<float>::infinity();
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> broken(2 * kWindow, notANumber);
    for (size_t n = 0; n < broken.size(); n += 3) broken[n] = n % 2 ? infinity : -std::numeric_limits<float>::max();
    std::vector<float> tiny(2 * kWindow, std::numeric_limits<float>::denorm_min());

    for (const auto* samples : {&fullScaleNoise, &square, &broken, &tiny}) {
        SpectrumAnalyser analyser(kRate, kWindow);
        const AudioFrame frame = frameOf(analyser, *samples);
        expectInRangeAndReservedZero(frame);
    }
    // A block longer than the window keeps only its newest samples.
    SpectrumAnalyser analyser(kRate, kWindow);
    std::vector<float> longBlock = sine(1000.0, 1.0, 3 * kWindow);
    std::fill(longBlock.end() - kWindow, longBlock.end(), 0.0f);
    EXPECT_EQ(analyser.analyse(longBlock), AudioFrame{});
}

}  // namespace
}  // namespace norvane::audio_record

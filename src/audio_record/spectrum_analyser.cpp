/*
 * Turns each block of sound into one frame of band levels. append slides the block into a fixed
 * window of history. analyse applies a Hann window, runs FFTW's real transform and squares each
 * line. levelOf sums a range's lines and maps their power in decibels onto 0 .. kLevelFullScale.
 * The ranges are fixed in the constructor, spaced logarithmically between kLowestFrequencyHz and
 * kHighestFrequencyHz.
 */
#include "audio_record/spectrum_analyser.h"

#include <algorithm>
#include <cmath>
#include <fftw3.h>
#include <numbers>

namespace norvane::audio_record {
namespace {

constexpr float kLoudestSample = 16.0f;

// The edge between band or sub-band steps: step 0 is the lowest frequency, step count the highest.
double edgeHz(size_t step, size_t count)
{
    // Equal ratios per step: step 0 gives the lowest frequency, step count the highest, and the
    // halfway step their geometric mean.
    return kLowestFrequencyHz * std::pow(kHighestFrequencyHz / kLowestFrequencyHz, static_cast<double>(step) / static_cast<double>(count));
}

float usableSample(float sample)
{
    if (!std::isfinite(sample)) return 0.0f;
    // Non-finite samples become silence and the rest are clamped, so one bad sample cannot fill
    // every line with infinities or NaN.
    return std::clamp(sample, -kLoudestSample, kLoudestSample);
}

}  // namespace

// The real-input transform of one window: input samples in, lines 0 .. N/2 out.
struct SpectrumAnalyser::Transform {
    float* input;
    fftwf_complex* output;
    fftwf_plan plan;

    explicit Transform(size_t size)
        : input(fftwf_alloc_real(size)),
          output(fftwf_alloc_complex(size / 2 + 1)),
          plan(fftwf_plan_dft_r2c_1d(static_cast<int>(size), input, output, FFTW_ESTIMATE))
    {
    }
    ~Transform()
    {
        fftwf_destroy_plan(plan);
        fftwf_free(output);
        fftwf_free(input);
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
};

SpectrumAnalyser::SpectrumAnalyser(uint32_t sampleRate, size_t windowSize)
    : transform_(std::make_unique<Transform>(windowSize)),
      lineSpacingHz_(static_cast<double>(sampleRate) / static_cast<double>(windowSize)),
      weights_(windowSize),
      history_(windowSize, 0.0f),
      linePower_(windowSize / 2 + 1)
{
    double sumOfSquares = 0;
    for (size_t n = 0; n < windowSize; ++n) {
        const double weight = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(windowSize));
        weights_[n] = static_cast<float>(weight);
        sumOfSquares += weight * weight;
    }
    // A sine of amplitude A leaves N * A^2 * sum(w^2) / 4 on the positive frequency lines.
    powerScale_ = 4.0 / (static_cast<double>(windowSize) * sumOfSquares);

    const size_t subBandCount = subBands_.size();
    for (size_t index = 0; index < subBandCount; ++index) subBands_[index] = linesBetween(edgeHz(index, subBandCount), edgeHz(index + 1, subBandCount));
    for (size_t band = 0; band < kBandCount; ++band) bands_[band] = linesBetween(edgeHz(band, kBandCount), edgeHz(band + 1, kBandCount));
}

SpectrumAnalyser::~SpectrumAnalyser() = default;

SpectrumAnalyser::LineRange SpectrumAnalyser::linesBetween(double lowHz, double highHz) const
{
    const size_t lastLine = linePower_.size() - 1;
    LineRange lines{std::min(static_cast<size_t>(std::ceil(lowHz / lineSpacingHz_)), lastLine),
                    std::min(static_cast<size_t>(std::ceil(highHz / lineSpacingHz_)), lastLine + 1)};
    // A range narrower than one spacing may hold no line. It then takes the single line nearest
    // its geometric centre, so no band or sub-band is empty.
    if (lines.first >= lines.end) {
        const size_t nearest = std::min(static_cast<size_t>(std::lround(std::sqrt(lowHz * highHz) / lineSpacingHz_)), lastLine);
        lines = {nearest, nearest + 1};
    }
    return lines;
}

void SpectrumAnalyser::append(std::span<const float> newest)
{
    const size_t size = history_.size();
    // A block longer than the window keeps only its newest window's worth of samples. A shorter
    // one shifts the history left: 960 new samples in 4096 keep the newest 3136 old ones.
    if (newest.size() >= size) newest = newest.subspan(newest.size() - size);
    const size_t kept = size - newest.size();
    std::copy(history_.end() - static_cast<std::ptrdiff_t>(kept), history_.end(), history_.begin());
    std::transform(newest.begin(), newest.end(), history_.begin() + static_cast<std::ptrdiff_t>(kept), usableSample);
}

int32_t SpectrumAnalyser::levelOf(const LineRange& lines) const
{
    double power = 0;
    for (size_t line = lines.first; line < lines.end; ++line) power += linePower_[line];
    power *= powerScale_;
    // Zero power gives level 0 instead of the log of zero, and so does NaN, which fails the
    // comparison.
    if (!(power > 0)) return 0;
    const double decibels = 10.0 * std::log10(power);
    const double level = std::clamp((decibels - kLevelFloorDb) / -kLevelFloorDb, 0.0, 1.0) * kLevelFullScale;
    return static_cast<int32_t>(std::lround(level));
}

AudioFrame SpectrumAnalyser::analyse(std::span<const float> newest)
{
    append(newest);
    for (size_t n = 0; n < history_.size(); ++n) transform_->input[n] = history_[n] * weights_[n];
    fftwf_execute(transform_->plan);
    for (size_t line = 0; line < linePower_.size(); ++line) {
        const double real = transform_->output[line][0];
        const double imaginary = transform_->output[line][1];
        linePower_[line] = real * real + imaginary * imaginary;
    }

    AudioFrame frame{};
    for (size_t band = 0; band < kBandCount; ++band) {
        // Each band's slots start at band * kValuesPerBand: its sub-band levels come first, then
        // the whole band's level at offset kSubBandsPerBand.
        for (size_t part = 0; part < kSubBandsPerBand; ++part) frame[band * kValuesPerBand + part] = levelOf(subBands_[band * kSubBandsPerBand + part]);
        frame[band * kValuesPerBand + kSubBandsPerBand] = levelOf(bands_[band]);
    }
    return frame;
}

}  // namespace norvane::audio_record

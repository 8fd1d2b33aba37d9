#pragma once

#include "audio_record/audio_record_protocol.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace norvane::audio_record {

using AudioFrame = std::array<int32_t, kFrameValueCount>;

// Turns the sound, block by block, into audio frames (the layout is in audio_record_protocol.h):
// the latest windowSize samples, weighted with a Hann window, are Fourier-transformed (by FFTW),
// and the power of each band and sub-band is taken from the frequency lines that fall into it.
class SpectrumAnalyser {
public:
    // sampleRate in Hz; windowSize even (a power of two is fastest). Made on one thread at a time:
    // FFTW's planner is not thread-safe. Until windowSize samples have come, the window
    // holds silence before them.
    SpectrumAnalyser(uint32_t sampleRate, size_t windowSize);
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    // Adds the newest samples (mono, full scale at +-1) and gives the frame of the window that ends
    // with them. A sample that is not a finite number counts as silence; one beyond +-16 (24 dB over
    // full scale) counts as +-16.
    AudioFrame analyse(std::span<const float> newest);

private:
    // The frequency lines first .. end-1 of one band or sub-band.
    struct LineRange {
        size_t first = 0;
        size_t end = 0;
    };

    struct Transform;

    LineRange linesBetween(double lowHz, double highHz) const;
    void append(std::span<const float> newest);
    int32_t levelOf(const LineRange& lines) const;

    std::unique_ptr<Transform> transform_;
    double lineSpacingHz_;
    std::vector<float> weights_;   // the Hann window
    double powerScale_;            // makes a full-scale sine inside one band read 1
    std::vector<float> history_;   // the window's samples, oldest first
    std::vector<double> linePower_;
    std::array<LineRange, kBandCount * kSubBandsPerBand> subBands_;
    std::array<LineRange, kBandCount> bands_;
};

}  // namespace norvane::audio_record

#include "audio_record/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace norvane::audio_record {
namespace {

std::vector<std::complex<double>> directTransform(const std::vector<std::complex<float>>& input)
{
    const size_t size = input.size();
    std::vector<std::complex<double>> output(size);
    for (size_t k = 0; k < size; ++k) {
        for (size_t n = 0; n < size; ++n) {
            const double angle = -2.0 * std::numbers::pi * static_cast<double>(k * n % size) / static_cast<double>(size);
            output[k] += std::complex<double>(input[n]) * std::polar(1.0, angle);
        }
    }
    return output;
}

// Every size, from the smallest to the one the analysis uses, against the definition of the transform.
TEST(FftTest, AgreesWithTheDirectTransformOnRandomInput)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (size_t size : {2u, 4u, 8u, 64u, 1024u}) {
        SCOPED_TRACE(size);
        std::vector<std::complex<float>> data(size);
        for (auto& value : data) value = {sample(random), sample(random)};
        const auto expected = directTransform(data);
        Fft(size).transform(data);
        double worst = 0;
        for (size_t k = 0; k < size; ++k) worst = std::max(worst, std::abs(std::complex<double>(data[k]) - expected[k]));
        // Rounding grows with the size; the values themselves are up to about sqrt(size).
        EXPECT_LT(worst, 1e-4 * std::sqrt(static_cast<double>(size)) * std::log2(static_cast<double>(size)));
    }
}

}  // namespace
}  // namespace norvane::audio_record

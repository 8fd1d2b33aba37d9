/*
 * Builds the bit-reversal permutation and the twiddle factors once for a power-of-two size.
 * transform then reorders the points in place and runs log2(size) passes of butterflies.
 */
#include "audio_record/fft.h"

#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

namespace norvane::audio_record {

Fft::Fft(size_t size) : size_(size), reversed_(size), twiddles_(size / 2)
{
    assert(size >= 2 && (size & (size - 1)) == 0);
    size_t bits = 0;
    while ((size_t{1} << bits) < size) ++bits;
    for (size_t index = 0; index < size; ++index) {
        size_t reversed = 0;
        // Mirrors the low bits: with 3 bits, index 1 (001) becomes 4 (100) and 6 (110) becomes 3
        // (011).
        for (size_t bit = 0; bit < bits; ++bit) reversed |= ((index >> bit) & 1) << (bits - 1 - bit);
        reversed_[index] = reversed;
    }
    // Worked out in double so that the large sizes keep their precision.
    for (size_t k = 0; k < size / 2; ++k) {
        const double angle = -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(size);
        twiddles_[k] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    }
}

void Fft::transform(std::span<std::complex<float>> data) const
{
    assert(data.size() == size_);
    for (size_t index = 0; index < size_; ++index) {
        // Swapping only when index is below its mirror exchanges each pair once; a second swap
        // would undo the first.
        if (index < reversed_[index]) std::swap(data[index], data[reversed_[index]]);
    }
    for (size_t half = 1; half < size_; half *= 2) {
        // Each pass joins pairs that are half apart, and stride picks every stride-th twiddle:
        // half 1 uses only w[0] = 1, and half N/2 uses all of them.
        const size_t stride = size_ / (2 * half);
        for (size_t start = 0; start < size_; start += 2 * half) {
            for (size_t offset = 0; offset < half; ++offset) {
                // Multiplied out by hand: the library's complex product checks for infinities first.
                const std::complex<float> b = data[start + offset + half];
                const std::complex<float> w = twiddles_[offset * stride];
                const std::complex<float> odd{b.real() * w.real() - b.imag() * w.imag(), b.real() * w.imag() + b.imag() * w.real()};
                const std::complex<float> even = data[start + offset];
                data[start + offset] = even + odd;
                data[start + offset + half] = even - odd;
            }
        }
    }
}

}  // namespace norvane::audio_record

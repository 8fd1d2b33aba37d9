#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace norvane::audio_record {

// The discrete Fourier transform of a power-of-two number of points (iterative radix 2), with its
// twiddle factors and bit-reversal order worked out once for the size. X[k] = sum x[n] e^(-2 pi i kn/N).
class Fft {
public:
    // size: a power of two, at least 2.
    explicit Fft(size_t size);

    size_t size() const { return size_; }

    // Transforms data (exactly size() points) in place.
    void transform(std::span<std::complex<float>> data) const;

private:
    size_t size_;
    std::vector<size_t> reversed_;               // the bit-reversed index of each index
    std::vector<std::complex<float>> twiddles_;  // e^(-2 pi i k/N), k = 0 .. N/2-1
};

}  // namespace norvane::audio_record

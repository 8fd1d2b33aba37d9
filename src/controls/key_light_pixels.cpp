#include "controls/key_light_pixels.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace norvane {
namespace {

using Run = KeyLightPixels::Run;

// The rows of a 32-bit picture.
struct Surface {
    uint32_t* pixels = nullptr;
    qsizetype rowLength = 0;

    uint32_t* at(int x, int y) const { return pixels + y * rowLength + x; }
};

// The planes are padded for sixteen pixels read past the last.
constexpr size_t kPadding = 16;

// Eight pixels at a time, in 16-bit lanes: the compiler turns these into vector instructions.
constexpr size_t kLanes = 8;
using Bytes = uint8_t __attribute__((vector_size(kLanes)));
using Lanes = uint16_t __attribute__((vector_size(kLanes * 2)));
using SignedLanes = int16_t __attribute__((vector_size(kLanes * 2)));
using Words = uint32_t __attribute__((vector_size(kLanes * 4)));

Lanes load(const uint8_t* from)
{
    Bytes bytes;
    std::memcpy(&bytes, from, sizeof bytes);
    return __builtin_convertvector(bytes, Lanes);
}

void store(uint8_t* to, Lanes lanes)
{
    const Bytes bytes = __builtin_convertvector(lanes, Bytes);
    std::memcpy(to, &bytes, sizeof bytes);
}

// x / 255 rounded down, exact for x up to 65279.
Lanes divideBy255(Lanes x)
{
    return (x + (x >> 8) + 1) >> 8;
}

// The lit pixels at one alpha: per pixel the still look less the shade (per channel) and the
// light's weight.
struct DimPlanes {
    const uint8_t* red;
    const uint8_t* green;
    const uint8_t* blue;
    const uint8_t* weight;
};

// Per channel dim + ⌊weight × colour⌋, clamped at white, for the eight pixels from `pixel` on;
// the first `count` of them are written.
void layPixels(const DimPlanes& planes, size_t pixel, Lanes red, Lanes green, Lanes blue, uint32_t* to, size_t count)
{
    const Lanes weight = load(planes.weight + pixel);
    const SignedLanes white = SignedLanes{} + 255;
    const auto shown = [&](const uint8_t* dim, Lanes colour) {
        const Lanes sum = load(dim + pixel) + divideBy255(weight * colour);
        // At most 255 + 255: a signed comparison, which every vector instruction set has.
        const auto value = reinterpret_cast<SignedLanes>(sum);
        return value > white ? white : value;
    };
    const Words pixels = 0xFF000000u | __builtin_convertvector(shown(planes.red, red), Words) << 16 |
                         __builtin_convertvector(shown(planes.green, green), Words) << 8 |
                         __builtin_convertvector(shown(planes.blue, blue), Words);
    std::memcpy(to, &pixels, count * sizeof *to);
}

// Writes the rows of lit pixels into the picture in turn, their pixels taken in order from the
// planes; every row lies inside the picture.
void layRuns(const DimPlanes& planes, const Run* runs, size_t runCount, const Surface& surface, uint32_t colour)
{
    const Lanes red = Lanes{} + static_cast<uint16_t>((colour >> 16) & 0xFFu);
    const Lanes green = Lanes{} + static_cast<uint16_t>((colour >> 8) & 0xFFu);
    const Lanes blue = Lanes{} + static_cast<uint16_t>(colour & 0xFFu);
    size_t pixel = 0;
    for (const Run* run = runs; run != runs + runCount; ++run) {
        uint32_t* to = surface.at(run->column, run->row);
        size_t left = static_cast<size_t>(run->length);
        for (; left >= kLanes; left -= kLanes, pixel += kLanes, to += kLanes) {
            layPixels(planes, pixel, red, green, blue, to, kLanes);
        }
        if (left == 0) continue;
        // The planes are padded for the vector that reaches past the last pixel.
        layPixels(planes, pixel, red, green, blue, to, left);
        pixel += left;
    }
}

#if defined(__x86_64__)

// The same sixteen pixels at a time in 256-bit registers, for processors with AVX2.
__attribute__((target("avx2"))) inline __m256i shownAvx2(const uint8_t* dim, __m256i weight, __m256i colour)
{
    // ⌊x / 255⌋ = x × 0x8081 >> 23 for every 16-bit x.
    const __m256i quotient =
        _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(weight, colour), _mm256_set1_epi16(-0x7F7F)), 7);
    return _mm256_add_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dim))), quotient);
}

// Pixels from `pixel` on: the first eight in `low`, the next eight in `high`.
__attribute__((target("avx2"))) inline void litPixelsAvx2(const DimPlanes& planes, size_t pixel, __m256i red,
                                                          __m256i green, __m256i blue, __m256i& low, __m256i& high)
{
    const __m256i weight = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(planes.weight + pixel)));
    // Packing to bytes clamps at white (each sum is at most 255 + 255). Per 128-bit half: blue
    // and red, green and opaque alpha; then interleaved into blue, green, red, alpha per pixel.
    const __m256i blueRed = _mm256_packus_epi16(shownAvx2(planes.blue + pixel, weight, blue),
                                                shownAvx2(planes.red + pixel, weight, red));
    const __m256i greenAlpha =
        _mm256_packus_epi16(shownAvx2(planes.green + pixel, weight, green), _mm256_set1_epi16(0xFF));
    const __m256i blueGreen = _mm256_unpacklo_epi8(blueRed, greenAlpha);
    const __m256i redAlpha = _mm256_unpackhi_epi8(blueRed, greenAlpha);
    // Pixels 0-3 and 8-11, and 4-7 and 12-15.
    const __m256i first = _mm256_unpacklo_epi16(blueGreen, redAlpha);
    const __m256i second = _mm256_unpackhi_epi16(blueGreen, redAlpha);
    low = _mm256_permute2x128_si256(first, second, 0x20);
    high = _mm256_permute2x128_si256(first, second, 0x31);
}

__attribute__((target("avx2"))) inline void laySixteenAvx2(const DimPlanes& planes, size_t pixel, __m256i red,
                                                           __m256i green, __m256i blue, uint32_t* to)
{
    __m256i low;
    __m256i high;
    litPixelsAvx2(planes, pixel, red, green, blue, low, high);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to) + 1, high);
}

// The first `count` (1 to 15) of the sixteen pixels: in pieces of eight, four, two and one. Masked
// stores would do it in two instructions, but some processors take many cycles for each.
__attribute__((target("avx2"))) inline void storeFirstPixelsAvx2(uint32_t* to, int count, __m256i low, __m256i high)
{
    if ((count & 8) != 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), low);
        to += 8;
        low = high;
    }
    __m128i part = _mm256_castsi256_si128(low);
    if ((count & 4) != 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), part);
        to += 4;
        part = _mm256_extracti128_si256(low, 1);
    }
    if ((count & 2) != 0) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), part);
        to += 2;
        part = _mm_srli_si128(part, 8);
    }
    if ((count & 1) != 0) *to = static_cast<uint32_t>(_mm_cvtsi128_si32(part));
}

__attribute__((target("avx2"))) void layRunsAvx2(const DimPlanes& planes, const Run* runs, size_t runCount,
                                                 const Surface& surface, uint32_t colour)
{
    const __m256i red = _mm256_set1_epi16(static_cast<int16_t>((colour >> 16) & 0xFFu));
    const __m256i green = _mm256_set1_epi16(static_cast<int16_t>((colour >> 8) & 0xFFu));
    const __m256i blue = _mm256_set1_epi16(static_cast<int16_t>(colour & 0xFFu));
    size_t pixel = 0;
    for (const Run* run = runs; run != runs + runCount; ++run) {
        uint32_t* to = surface.at(run->column, run->row);
        const int length = run->length;
        int done = 0;
        for (; length - done >= 16; done += 16) {
            laySixteenAvx2(planes, pixel + static_cast<size_t>(done), red, green, blue, to + done);
        }
        if (done != length) {
            if (done != 0) {
                // The row's last sixteen pixels again, overlapping some already written with the
                // same values.
                laySixteenAvx2(planes, pixel + static_cast<size_t>(length - 16), red, green, blue, to + length - 16);
            } else {
                // The planes are padded for the vector that reaches past the last pixel; the
                // picture is written only as far as the row goes.
                __m256i low;
                __m256i high;
                litPixelsAvx2(planes, pixel, red, green, blue, low, high);
                storeFirstPixelsAvx2(to, length, low, high);
            }
        }
        pixel += static_cast<size_t>(length);
    }
}

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

constexpr uint32_t channel(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFFu;
}

}  // namespace

KeyLightPixels::KeyLightPixels(const QImage& still, const QImage& black, const QImage& white, QRect area)
    : area_(area)
{
    std::vector<uint32_t> stillPixels;
    std::vector<uint32_t> blackPixels;
    std::vector<uint32_t> whitePixels;
    for (int y = 0; y < area.height(); ++y) {
        const auto* stillRow = reinterpret_cast<const uint32_t*>(still.constScanLine(y));
        const auto* blackRow = reinterpret_cast<const uint32_t*>(black.constScanLine(y));
        const auto* whiteRow = reinterpret_cast<const uint32_t*>(white.constScanLine(y));
        bool inRun = false;
        for (int x = 0; x < area.width(); ++x) {
            const uint32_t stillPixel = stillRow[x] & 0xFFFFFFu;
            if (stillPixel == (blackRow[x] & 0xFFFFFFu) && stillPixel == (whiteRow[x] & 0xFFFFFFu)) {
                inRun = false;
                continue;
            }
            if (!inRun) runs_.push_back(Run{area.top() + y, area.left() + x, 0});
            inRun = true;
            ++runs_.back().length;
            stillPixels.push_back(stillPixel);
            blackPixels.push_back(blackRow[x]);
            whitePixels.push_back(whiteRow[x]);
        }
    }
    const size_t lit = stillPixels.size();
    padded_ = (lit + kPadding + kLanes - 1) / kLanes * kLanes;
    planes_.assign(padded_ * PlaneCount, 0);
    for (size_t pixel = 0; pixel < lit; ++pixel) {
        // An opaque light takes the shade off the still look and adds its colour at the weight.
        uint32_t weight = 0;
        for (const auto& [shift, stillPlane, shadePlane] :
             {std::tuple{16, StillRed, ShadeRed}, std::tuple{8, StillGreen, ShadeGreen}, std::tuple{0, StillBlue, ShadeBlue}}) {
            const uint32_t lit = channel(stillPixels[pixel], shift);
            const uint32_t dark = std::min(channel(blackPixels[pixel], shift), lit);
            const uint32_t bright = channel(whitePixels[pixel], shift);
            plane(stillPlane)[pixel] = static_cast<uint8_t>(lit);
            plane(shadePlane)[pixel] = static_cast<uint8_t>(lit - dark);
            weight = std::max(weight, bright > dark ? bright - dark : 0u);
        }
        plane(Weight)[pixel] = static_cast<uint8_t>(std::min(weight, 255u));
    }
}

// Per channel the first term of the light's sum, still − ⌈alpha × shade⌉ (in 0..1 units), which
// never goes below the black-lit look, and the weight at the alpha; kept while the alpha stays.
void KeyLightPixels::setAlpha(uint8_t alpha)
{
    if (planesAlpha_ == alpha) return;
    planesAlpha_ = alpha;
    const Lanes alphaLanes = Lanes{} + alpha;
    for (size_t pixel = 0; pixel < padded_; pixel += kLanes) {
        for (const auto& [stillPlane, shadePlane, dimPlane] : {std::tuple{StillRed, ShadeRed, DimRed},
                                                              std::tuple{StillGreen, ShadeGreen, DimGreen},
                                                              std::tuple{StillBlue, ShadeBlue, DimBlue}}) {
            store(plane(dimPlane) + pixel,
                  load(plane(stillPlane) + pixel) - divideBy255(load(plane(shadePlane) + pixel) * alphaLanes + 254));
        }
        store(plane(WeightAtAlpha) + pixel, divideBy255(load(plane(Weight) + pixel) * alphaLanes));
    }
}

void KeyLightPixels::apply(QImage& picture, uint32_t colour, uint8_t alpha, Vectors vectors)
{
    // Per channel: the first term + ⌊alpha × weight × colour⌋, clamped at white.
    setAlpha(alpha);
    auto lay = layRuns;
#if defined(__x86_64__)
    if (vectors == Vectors::Widest && hasAvx2()) lay = layRunsAvx2;
#else
    static_cast<void>(vectors);
#endif
    const Surface surface{reinterpret_cast<uint32_t*>(picture.bits()),
                          picture.bytesPerLine() / qsizetype{sizeof(uint32_t)}};
    const DimPlanes planes{plane(DimRed), plane(DimGreen), plane(DimBlue), plane(WeightAtAlpha)};
    if (picture.rect().contains(area_)) {
        lay(planes, runs_.data(), runs_.size(), surface, colour);
        return;
    }
    // Part of the key lies outside the picture: row by row, each with its own pixels.
    size_t pixel = 0;
    for (const Run& run : runs_) {
        if (picture.rect().contains(QRect(run.column, run.row, run.length, 1))) {
            lay(DimPlanes{planes.red + pixel, planes.green + pixel, planes.blue + pixel, planes.weight + pixel}, &run, 1,
                surface, colour);
        }
        pixel += static_cast<size_t>(run.length);
    }
}

}  // namespace norvane

#include "controls/key_light_pixels.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace norvane {
namespace {

// Sixteen pixels at a time, in 16-bit lanes: the compiler turns these into vector instructions,
// 256 bits wide where the processor has AVX2.
constexpr size_t kLanes = 16;
using Bytes = uint8_t __attribute__((vector_size(kLanes)));
using Lanes = uint16_t __attribute__((vector_size(kLanes * 2)));
using SignedLanes = int16_t __attribute__((vector_size(kLanes * 2)));
using Words = uint32_t __attribute__((vector_size(kLanes * 4)));

[[gnu::always_inline]] inline Lanes load(const uint8_t* from)
{
    Bytes bytes;
    std::memcpy(&bytes, from, sizeof bytes);
    return __builtin_convertvector(bytes, Lanes);
}

[[gnu::always_inline]] inline void store(uint8_t* to, Lanes lanes)
{
    const Bytes bytes = __builtin_convertvector(lanes, Bytes);
    std::memcpy(to, &bytes, sizeof bytes);
}

// x / 255 rounded down, exact for x up to 65279.
[[gnu::always_inline]] inline Lanes divideBy255(Lanes x)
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

// Per channel dim + ⌊weight × colour⌋, clamped at white, for the sixteen pixels from `pixel` on.
[[gnu::always_inline]] inline Words litPixels(const DimPlanes& planes, size_t pixel, Lanes red, Lanes green, Lanes blue)
{
    const Lanes weight = load(planes.weight + pixel);
    const SignedLanes white = SignedLanes{} + 255;
    const auto shown = [&](const uint8_t* dim, Lanes colour) {
        const Lanes sum = load(dim + pixel) + divideBy255(weight * colour);
        // At most 255 + 255: a signed comparison, which every vector instruction set has.
        return __builtin_convertvector(reinterpret_cast<SignedLanes>(sum) > white ? white
                                                                                  : reinterpret_cast<SignedLanes>(sum),
                                       Words);
    };
    return 0xFF000000u | shown(planes.red, red) << 16 | shown(planes.green, green) << 8 | shown(planes.blue, blue);
}

// Writes the rows of lit pixels into the surface in turn, their pixels taken in order from the
// planes; every row lies inside the surface.
__attribute__((target_clones("avx2", "default"))) void layRuns(const DimPlanes& planes, const PixelRun* runs,
                                                                size_t runCount, const PixelSurface& surface,
                                                                uint32_t colour)
{
    const Lanes red = Lanes{} + static_cast<uint16_t>((colour >> 16) & 0xFFu);
    const Lanes green = Lanes{} + static_cast<uint16_t>((colour >> 8) & 0xFFu);
    const Lanes blue = Lanes{} + static_cast<uint16_t>(colour & 0xFFu);
    size_t pixel = 0;
    for (const PixelRun* run = runs; run != runs + runCount; ++run) {
        uint32_t* to = surface.at(run->column, run->row);
        size_t left = static_cast<size_t>(run->length);
        for (; left >= kLanes; left -= kLanes, pixel += kLanes, to += kLanes) {
            const Words pixels = litPixels(planes, pixel, red, green, blue);
            std::memcpy(to, &pixels, sizeof pixels);
        }
        if (left == 0) continue;
        // The planes are padded for the vector that reaches past the last pixel.
        const Words pixels = litPixels(planes, pixel, red, green, blue);
        std::memcpy(to, &pixels, left * sizeof *to);
        pixel += left;
    }
}

constexpr uint32_t channel(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFFu;
}

}  // namespace

PixelSurface PixelSurface::of(QImage& image)
{
    return PixelSurface{reinterpret_cast<uint32_t*>(image.bits()), image.bytesPerLine() / qsizetype{sizeof(uint32_t)},
                        image.size(), QPoint(0, 0)};
}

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
        std::optional<bool> runLit;
        for (int x = 0; x < area.width(); ++x) {
            const uint32_t stillPixel = stillRow[x] & 0xFFFFFFu;
            const bool lit = stillPixel != (blackRow[x] & 0xFFFFFFu) || stillPixel != (whiteRow[x] & 0xFFFFFFu);
            std::vector<PixelRun>& runs = lit ? runs_ : unlitRuns_;
            if (runLit != lit) runs.push_back(PixelRun{area.top() + y, area.left() + x, 0});
            runLit = lit;
            ++runs.back().length;
            if (!lit) continue;
            stillPixels.push_back(stillPixel);
            blackPixels.push_back(blackRow[x]);
            whitePixels.push_back(whiteRow[x]);
        }
    }
    const size_t lit = stillPixels.size();
    padded_ = (lit + 2 * kLanes - 1) / kLanes * kLanes;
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

void KeyLightPixels::apply(const PixelSurface& surface, uint32_t colour, uint8_t alpha)
{
    // Per channel: the first term + ⌊alpha × weight × colour⌋, clamped at white.
    setAlpha(alpha);
    const DimPlanes planes{plane(DimRed), plane(DimGreen), plane(DimBlue), plane(WeightAtAlpha)};
    if (surface.holds(area_)) {
        layRuns(planes, runs_.data(), runs_.size(), surface, colour);
        return;
    }
    // Part of the key lies outside the surface: row by row, each with its own pixels.
    const QRect inside(QPoint(0, 0), surface.size);
    size_t pixel = 0;
    for (const PixelRun& run : runs_) {
        if (inside.contains(QRect(run.column, run.row, run.length, 1).translated(surface.offset))) {
            layRuns(DimPlanes{planes.red + pixel, planes.green + pixel, planes.blue + pixel, planes.weight + pixel}, &run,
                    1, surface, colour);
        }
        pixel += static_cast<size_t>(run.length);
    }
}

void KeyLightPixels::copyUnlit(const QImage& picture, const PixelSurface& surface) const
{
    const qsizetype pictureRowLength = picture.bytesPerLine() / qsizetype{sizeof(uint32_t)};
    const auto* from = reinterpret_cast<const uint32_t*>(picture.constBits());
    const bool whole = surface.holds(area_) && picture.rect().contains(area_);
    const QRect inside(QPoint(0, 0), surface.size);
    for (const PixelRun& run : unlitRuns_) {
        const QRect row(run.column, run.row, run.length, 1);
        if (!whole && !(picture.rect().contains(row) && inside.contains(row.translated(surface.offset)))) continue;
        std::memcpy(surface.at(run.column, run.row), from + run.row * pictureRowLength + run.column,
                    static_cast<size_t>(run.length) * sizeof *from);
    }
}

}  // namespace norvane

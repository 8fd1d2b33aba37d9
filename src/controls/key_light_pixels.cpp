#include "controls/key_light_pixels.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace norvane {
namespace {

// Eight pixels at a time, in 16-bit lanes: the compiler turns these into vector instructions.
constexpr size_t kLanes = 8;
using Bytes = uint8_t __attribute__((vector_size(kLanes)));
using Lanes = uint16_t __attribute__((vector_size(kLanes * 2)));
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
    padded_ = (lit + kLanes - 1) / kLanes * kLanes;
    planes_.assign(padded_ * PlaneCount, 0);
    litPixels_.resize(padded_);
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

void KeyLightPixels::apply(QImage& picture, uint32_t colour, uint8_t alpha)
{
    // Per channel: still − ⌈alpha × shade⌉ + ⌊alpha × weight × colour⌋ (each in 0..1 units). The
    // first never goes below the black-lit look; the sum is clamped at white. The first term and
    // the weight at the alpha are kept while the alpha stays.
    const Lanes alphaLanes = Lanes{} + alpha;
    if (planesAlpha_ != alpha) {
        planesAlpha_ = alpha;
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
    const Lanes white = Lanes{} + 255;
    const auto shown = [&](Plane dimPlane, Lanes weight, uint32_t colourValue, size_t pixel) {
        const Lanes sum = load(plane(dimPlane) + pixel) + divideBy255(weight * static_cast<uint16_t>(colourValue));
        return sum > white ? white : sum;
    };
    for (size_t pixel = 0; pixel < padded_; pixel += kLanes) {
        const Lanes weight = load(plane(WeightAtAlpha) + pixel);
        const Words red = __builtin_convertvector(shown(DimRed, weight, channel(colour, 16), pixel), Words);
        const Words green = __builtin_convertvector(shown(DimGreen, weight, channel(colour, 8), pixel), Words);
        const Words blue = __builtin_convertvector(shown(DimBlue, weight, channel(colour, 0), pixel), Words);
        const Words pixels = 0xFF000000u | red << 16 | green << 8 | blue;
        std::memcpy(litPixels_.data() + pixel, &pixels, sizeof pixels);
    }
    const int width = picture.width();
    const int height = picture.height();
    const qsizetype rowLength = picture.bytesPerLine() / qsizetype{sizeof(uint32_t)};
    auto* pixels = reinterpret_cast<uint32_t*>(picture.bits());
    const uint32_t* from = litPixels_.data();
    for (const Run& run : runs_) {
        if (run.row >= 0 && run.row < height && run.column >= 0 && run.column + run.length <= width) {
            std::memcpy(pixels + run.row * rowLength + run.column, from, static_cast<size_t>(run.length) * sizeof *from);
        }
        from += run.length;
    }
}

}  // namespace norvane

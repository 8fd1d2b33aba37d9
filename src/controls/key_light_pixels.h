#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace norvane {

// Rows of 32-bit opaque pixels (0xFFRRGGBB) that lights are laid into: a picture of keys, or the
// place of that picture in a window's surface. Picture pixel (x, y) is surface pixel
// (x, y) + `offset`; only surface pixels inside `size` are ever written.
struct PixelSurface {
    uint32_t* pixels = nullptr;
    qsizetype rowLength = 0;
    QSize size;
    QPoint offset;

    // The whole of a 32-bit image, at offset 0.
    static PixelSurface of(QImage& image);
    // Whether the surface holds every pixel of the picture's `area`.
    bool holds(const QRect& area) const { return QRect(QPoint(0, 0), size).contains(area.translated(offset)); }
    uint32_t* at(int x, int y) const { return pixels + (y + offset.y()) * rowLength + x + offset.x(); }
};

// A row of pixels of a key, in picture coordinates.
struct PixelRun {
    int row = 0;
    int column = 0;
    int length = 0;
};

// The pixels of one key that its light reaches, kept so that a new light colour is laid into a
// picture without painting the key again. A key's painting is a sum that is linear in its light:
// what it shows without light (the still look), minus the part of the key the light covers, plus
// the light colour where the light shows through the marks and caption above it, all at the
// light's alpha. Three paintings of the key (light off, black light and white light, both opaque)
// give every term per pixel; a frame then costs a few multiplications per lit pixel, where a
// painting of the key costs its base, its tinted light, its marks and its caption.
//
// The result equals the key's own painting within two steps per channel (rounding); pixels the
// light does not reach are never written by apply.
class KeyLightPixels {
public:
    // `still`, `black` and `white` are the key painted into `area` of the picture (with the light
    // off, and with an opaque black and white light), each of the area's size, in the picture's
    // format (32-bit RGB).
    KeyLightPixels(const QImage& still, const QImage& black, const QImage& white, QRect area);

    // The instructions that compute the light: the widest vectors the processor has, or those
    // every processor of its kind has. Both give the same pixels.
    enum class Vectors { Widest, Baseline };

    // Lays the light of colour 0x00RRGGBB at alpha 0..255 (0: as if off) into the surface. A row
    // of lit pixels that does not lie wholly inside the surface is left out.
    void apply(const PixelSurface& surface, uint32_t colour, uint8_t alpha, Vectors vectors = Vectors::Widest);
    void apply(QImage& picture, uint32_t colour, uint8_t alpha) { apply(PixelSurface::of(picture), colour, alpha); }
    // Copies the pixels of the area the light does not reach from the picture into the surface:
    // with apply, every pixel of the area is written, as the picture shows it once the light is
    // laid into it.
    void copyUnlit(const QImage& picture, const PixelSurface& surface) const;

    QRect area() const { return area_; }

private:
    // One plane of a value per lit pixel, padded past the last with zeros for a whole vector.
    enum Plane {
        StillRed, StillGreen, StillBlue, ShadeRed, ShadeGreen, ShadeBlue, Weight,
        // The same at the alpha last laid in: the still look less the shade, and the weight.
        DimRed, DimGreen, DimBlue, WeightAtAlpha,
        PlaneCount
    };
    uint8_t* plane(Plane which) { return planes_.data() + static_cast<size_t>(which) * padded_; }
    void setAlpha(uint8_t alpha);

    QRect area_;
    // Rows of lit pixels, in picture coordinates; the planes hold the lit pixels in their order:
    // the still look, the shade an opaque light takes off it, and the light's weight 0..255.
    std::vector<PixelRun> runs_;
    // Rows of the area's other pixels, in picture coordinates.
    std::vector<PixelRun> unlitRuns_;
    size_t padded_ = 0;
    std::optional<uint8_t> planesAlpha_;
    std::vector<uint8_t> planes_;
};

}  // namespace norvane

#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace norvane {

// The pixels of one key that its light reaches, kept so that a new light colour is laid into a
// picture without painting the key again. A key's painting is a sum that is linear in its light:
// what it shows without light (the still look), minus the part of the key the light covers, plus
// the light colour where the light shows through the marks and caption above it, all at the
// light's alpha. Three paintings of the key (light off, black light and white light, both opaque)
// give every term per pixel; a frame then costs a few multiplications per lit pixel, where a
// painting of the key costs its base, its tinted light, its marks and its caption.
//
// The result equals the key's own painting within two steps per channel (rounding); pixels the
// light does not reach are never written.
class KeyLightPixels {
public:
    // `still`, `black` and `white` are the key painted into `area` of the picture (with the light
    // off, and with an opaque black and white light), each of the area's size, in the picture's
    // format (32-bit RGB).
    KeyLightPixels(const QImage& still, const QImage& black, const QImage& white, QRect area);

    // The instructions that compute the light: the widest vectors the processor has, or those
    // every processor of its kind has. Both give the same pixels.
    enum class Vectors { Widest, Baseline };

    // Lays the light of colour 0x00RRGGBB at alpha 0..255 (0: as if off) into the picture. A row
    // of lit pixels that does not lie wholly inside the picture is left out.
    void apply(QImage& picture, uint32_t colour, uint8_t alpha, Vectors vectors = Vectors::Widest);

    // A row of lit pixels, in picture coordinates.
    struct Run {
        int row = 0;
        int column = 0;
        int length = 0;
    };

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
    std::vector<Run> runs_;
    size_t padded_ = 0;
    std::optional<uint8_t> planesAlpha_;
    std::vector<uint8_t> planes_;
};

}  // namespace norvane

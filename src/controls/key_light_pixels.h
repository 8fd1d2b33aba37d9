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

    // Lays the light of colour 0x00RRGGBB at alpha 0..255 (0: as if off) into the picture.
    void apply(QImage& picture, uint32_t colour, uint8_t alpha);

    QRect area() const { return area_; }

private:
    struct Run {
        int row = 0;
        int column = 0;
        int length = 0;
    };

    // One plane of a value per lit pixel, padded to whole vectors with zeros.
    enum Plane {
        StillRed, StillGreen, StillBlue, ShadeRed, ShadeGreen, ShadeBlue, Weight,
        // The same at the alpha last laid in: the still look less the shade, and the weight.
        DimRed, DimGreen, DimBlue, WeightAtAlpha,
        PlaneCount
    };
    uint8_t* plane(Plane which) { return planes_.data() + static_cast<size_t>(which) * padded_; }

    QRect area_;
    // Rows of lit pixels, in picture coordinates; the planes hold the lit pixels in their order:
    // the still look, the shade an opaque light takes off it, and the light's weight 0..255.
    std::vector<Run> runs_;
    size_t padded_ = 0;
    std::optional<uint8_t> planesAlpha_;
    std::vector<uint8_t> planes_;
    // The lit pixels of the last light laid in, before they are copied to their rows.
    std::vector<uint32_t> litPixels_;
};

}  // namespace norvane

/*
 * Builds a key's light in two cached steps. coverage draws the image string into a transparent
 * premultiplied image at device pixels, and tinted recolours that coverage with one colour per
 * alpha value. The tint is redone only when the colour or the coverage image's cache key changes,
 * so a rebuilt coverage brings a new tint.
 */
#include "controls/key_light_layer.h"

#include "ui/image_painter.h"

#include <QPainter>

#include <array>

namespace norvane {
namespace {

// x * a / 255, rounded as Qt's raster engine rounds it.
constexpr uint32_t multiplyByAlpha(uint32_t x, uint32_t a)
{
    const uint32_t t = x * a;
    // For x 255 and a 128, t is 32640 and (32640 + 127 + 128) >> 8 gives 128.
    return (t + (t >> 8) + 0x80) >> 8;
}

}  // namespace

const QImage& KeyLightLayer::tinted(const QString& image, QSize size, qreal ratio, double scale, uint32_t colour)
{
    const QImage& untinted = coverage(image, size, ratio, scale);
    // A coverage that could not be drawn is null and is returned as it is, leaving the tint cache
    // untouched.
    if (untinted.isNull()) return untinted;
    if (tinted_.isNull() || tintedColour_ != colour || tintedCoverage_ != untinted.cacheKey()) {
        tintImage(untinted, colour, tinted_);
        tintedColour_ = colour;
        tintedCoverage_ = untinted.cacheKey();
    }
    return tinted_;
}

const QImage& KeyLightLayer::coverage(const QString& image, QSize size, qreal ratio, double scale)
{
    // The image is sized in device pixels, so 40x30 at ratio 1.5 gives 60x45, while drawing uses
    // the unscaled size through the pixel ratio.
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (coverageImage_ == image && coverageScale_ == scale && coverage_.size() == pixels &&
        coverage_.devicePixelRatio() == ratio) {
        return coverage_;
    }
    coverageImage_ = image;
    coverageScale_ = scale;
    coverage_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    coverage_.setDevicePixelRatio(ratio);
    coverage_.fill(Qt::transparent);
    QPainter painter(&coverage_);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!ui::drawImageString(painter, QRect(QPoint(0, 0), size), image, scale)) {
        // The painter is ended before the image it paints on is replaced by a null one.
        painter.end();
        coverage_ = QImage();
    }
    return coverage_;
}

void tintImage(const QImage& coverage, uint32_t colour, QImage& tinted)
{
    if (tinted.size() != coverage.size() || tinted.format() != QImage::Format_ARGB32_Premultiplied) {
        tinted = QImage(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    }
    tinted.setDevicePixelRatio(coverage.devicePixelRatio());
    // The tinted pixel depends on the coverage's alpha alone.
    std::array<QRgb, 256> byAlpha{};
    for (uint32_t alpha = 0; alpha < byAlpha.size(); ++alpha) {
        byAlpha[alpha] = multiplyByAlpha(255, alpha) << 24 | multiplyByAlpha(qRed(colour), alpha) << 16 |
                         multiplyByAlpha(qGreen(colour), alpha) << 8 | multiplyByAlpha(qBlue(colour), alpha);
    }
    const int width = coverage.width();
    const int height = coverage.height();
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        // Each output pixel is a table lookup on the source alpha alone, so the coverage's colour
        // channels play no part.
        for (int x = 0; x < width; ++x) to[x] = byAlpha[qAlpha(from[x])];
    }
}

}  // namespace norvane

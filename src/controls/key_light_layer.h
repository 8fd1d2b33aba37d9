#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

namespace norvane {

// The light of a key: its light image drawn at the key's size, every pixel recoloured with the
// light colour (keeping its coverage). Both steps are kept, so that a frame redraws neither the
// image nor, for a colour that did not change, the tint.
class KeyLightLayer {
public:
    // The tinted light for an image string at a size (skin pixels scaled by `scale`, device pixels
    // by `ratio`) and a colour 0x00RRGGBB; null when the image cannot be drawn.
    const QImage& tinted(const QString& image, QSize size, qreal ratio, double scale, uint32_t colour);

private:
    const QImage& coverage(const QString& image, QSize size, qreal ratio, double scale);

    QImage coverage_;
    QString coverageImage_;
    double coverageScale_ = 0;
    QImage tinted_;
    uint32_t tintedColour_ = 0;
    qint64 tintedCoverage_ = 0;
};

// What filling a copy of a premultiplied image with an opaque colour 0x00RRGGBB in SourceIn mode
// gives, with Qt's own rounding: every pixel becomes the colour at the pixel's alpha. Written into
// `tinted`, whose pixels are reused when it has the size already.
void tintImage(const QImage& coverage, uint32_t colour, QImage& tinted);

}  // namespace norvane

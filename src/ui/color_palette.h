#pragma once

#include "ui/control.h"

namespace norvane::ui {

// A colour chooser: hue from left to right and saturation from top to bottom in the upper area,
// brightness along the bar below. Notifies "colorchanged" when the user lets go of the mouse.
class ColorPalette : public Control {
public:
    ColorPalette();
    QString className() const override { return QStringLiteral("ColorPalette"); }

    // 0xAARRGGBB; the alpha is always 0xFF.
    uint32_t color() const;
    void setColor(uint32_t argb);

    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void handleEvent(ControlEvent& event) override;
    void paintStatusImage(QPainter& painter) override;

private:
    QRect paletteArea() const;
    QRect barArea() const;
    void pick(QPoint point);

    int hue_ = 0;           // 0..359
    int saturation_ = 255;  // 0..255
    int brightness_ = 255;  // 0..255
    int barHeight_ = 12;
    enum class Drag { None, Palette, Bar } drag_ = Drag::None;
};

}  // namespace norvane::ui

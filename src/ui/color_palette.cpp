/*
 * A colour picker kept as hue, saturation and brightness. A palette area spreads hue across and
 * saturation down, and a bar below it sets brightness. A left press in either area starts a drag
 * that updates the fields on each move. It sends "colorchanged" with the ARGB value only on
 * release. Painting reads the same fields to place the marker and the bar line.
 */
#include "ui/color_palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace norvane::ui {

ColorPalette::ColorPalette() = default;

uint32_t ColorPalette::color() const
{
    // The colour is rebuilt from HSV on each call, so it is always fully opaque.
    return QColor::fromHsv(hue_, saturation_, brightness_).rgba();
}

void ColorPalette::setColor(uint32_t argb)
{
    const QColor color = QColor::fromRgb(qRed(argb), qGreen(argb), qBlue(argb));
    // Grey has no hue (-1 here), so the old hue stays and the palette marker does not jump.
    if (color.hsvHue() >= 0) hue_ = color.hsvHue();  // greys keep the hue they had
    saturation_ = color.hsvSaturation();
    brightness_ = color.value();
    invalidate();
}

bool ColorPalette::setAttribute(const QString& name, const QString& value)
{
    if (name == u"color") {
        auto parsed = parseColor(value);
        if (!parsed) return false;
        setColor(*parsed);
        return true;
    }
    if (name == u"barheight") {
        auto height = parseInt(value);
        if (!height || *height < 0) return false;
        barHeight_ = *height;
        invalidate();
        return true;
    }
    if (name == u"palletheight" || name == u"thumbimage") return true;  // sized by the layout, drawn by us
    return Control::setAttribute(name, value);
}

QRect ColorPalette::paletteArea() const
{
    const QRect area = paintRect();
    // With a 100-row area and barheight 12 at scale 1, the palette takes rows 0–81 and the bar
    // rows 88–99, leaving a 6-row gap between them.
    return area.adjusted(0, 0, 0, -(scaled(barHeight_) + scaled(6)));
}

QRect ColorPalette::barArea() const
{
    const QRect area = paintRect();
    return QRect(area.left(), area.bottom() + 1 - scaled(barHeight_), area.width(), scaled(barHeight_));
}

void ColorPalette::pick(QPoint point)
{
    if (drag_ == Drag::Palette) {
        const QRect area = paletteArea();
        // The position is clamped to the area, so dragging past an edge pins the value there.
        // Dividing by at least 1 avoids zero on a 1-pixel area. In a 360-pixel palette, offset 180
        // gives 180/359, so hue 180.
        const double x = std::clamp(static_cast<double>(point.x() - area.left()) / std::max(1, area.width() - 1), 0.0, 1.0);
        const double y = std::clamp(static_cast<double>(point.y() - area.top()) / std::max(1, area.height() - 1), 0.0, 1.0);
        hue_ = static_cast<int>(std::lround(x * 359));
        saturation_ = static_cast<int>(std::lround((1.0 - y) * 255));
    } else if (drag_ == Drag::Bar) {
        const QRect area = barArea();
        const double x = std::clamp(static_cast<double>(point.x() - area.left()) / std::max(1, area.width() - 1), 0.0, 1.0);
        brightness_ = static_cast<int>(std::lround(x * 255));
    }
    invalidate();
}

void ColorPalette::handleEvent(ControlEvent& event)
{
    const bool enabled = widget() != nullptr && widget()->isEnabled();
    switch (event.type) {
    case ControlEvent::Type::ButtonDown:
        if (event.button != Qt::LeftButton || !enabled) break;
        // The press chooses which area drives the whole drag. A press in the gap or outside both
        // areas falls through to Control.
        drag_ = paletteArea().contains(event.pos) ? Drag::Palette : barArea().contains(event.pos) ? Drag::Bar : Drag::None;
        if (drag_ == Drag::None) break;
        pick(event.pos);
        event.accepted = true;
        return;
    case ControlEvent::Type::MouseMove:
        if (drag_ == Drag::None) break;
        pick(event.pos);
        event.accepted = true;
        return;
    case ControlEvent::Type::ButtonUp:
        if (drag_ == Drag::None) break;
        pick(event.pos);
        drag_ = Drag::None;
        event.accepted = true;
        // Only the release notifies, so a drag sends one notice however many moves it had.
        sendNotify(QStringLiteral("colorchanged"), static_cast<intptr_t>(color()));
        return;
    default:
        break;
    }
    Control::handleEvent(event);
}

void ColorPalette::paintStatusImage(QPainter& painter)
{
    const QRect palette = paletteArea();
    if (!palette.isEmpty()) {
        QLinearGradient hues(palette.topLeft(), palette.topRight());
        for (int i = 0; i <= 6; ++i) hues.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
        painter.fillRect(palette, hues);
        QLinearGradient whiten(palette.topLeft(), palette.bottomLeft());
        whiten.setColorAt(0, QColor(255, 255, 255, 0));
        whiten.setColorAt(1, QColor(255, 255, 255, 255));
        painter.fillRect(palette, whiten);
        // The black overlay deepens as brightness falls: it is transparent at 255 and opaque at 0.
        painter.fillRect(palette, QColor(0, 0, 0, 255 - brightness_));
        // The marker reverses pick's mapping, so it sits where the pick was made.
        const QPointF marker(palette.left() + hue_ / 359.0 * (palette.width() - 1),
                             palette.top() + (1.0 - saturation_ / 255.0) * (palette.height() - 1));
        painter.setPen(QPen(Qt::white, std::max(1, scaled(2))));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(marker, scaled(5), scaled(5));
    }
    const QRect bar = barArea();
    if (!bar.isEmpty()) {
        QLinearGradient shades(bar.topLeft(), bar.topRight());
        shades.setColorAt(0, Qt::black);
        // The bar runs from black to the chosen hue and saturation at full brightness.
        shades.setColorAt(1, QColor::fromHsv(hue_, saturation_, 255));
        painter.fillRect(bar, shades);
        const int x = bar.left() + static_cast<int>(std::lround(brightness_ / 255.0 * (bar.width() - 1)));
        painter.setPen(QPen(Qt::white, std::max(1, scaled(2))));
        painter.drawLine(x, bar.top(), x, bar.bottom());
    }
    Control::paintStatusImage(painter);
}

}  // namespace norvane::ui

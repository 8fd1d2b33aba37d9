#include "controls/device_key_button_ui.h"

#include "ui/attribute_values.h"
#include "ui/image_painter.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace norvane {
namespace {

// Unlike the accent ring of a chosen key: a light dashed outline over a faint veil.
constexpr uint32_t kSelectionOutline = 0xFFFFFFFFu;
constexpr uint32_t kSelectionFill = 0x30FFFFFFu;

bool isImageString(const QString& value)
{
    return value.isEmpty() || ui::parseImageString(value).has_value();
}

// A hexadecimal colour, with or without its leading "#".
bool isColourText(const QString& value)
{
    return ui::parseColor(value).has_value() || ui::parseColor(u'#' + value).has_value();
}

}  // namespace

CDeviceKeyButtonUI::CDeviceKeyButtonUI()
{
    backdrop_.watch(*widget(), [this] { invalidate(); });
}

void CDeviceKeyButtonUI::setLightLayer(uint32_t colour, uint8_t alpha, bool on)
{
    colour &= 0x00FFFFFFu;
    if (colour == lightColour_ && alpha == lightAlpha_ && on == lightOn_) return;
    lightColour_ = colour;
    lightAlpha_ = alpha;
    lightOn_ = on;
    invalidate();
}

void CDeviceKeyButtonUI::setSetImageHidden(int hidden)
{
    setImageHidden_ = hidden != 0 ? 1 : 0;
    invalidate();
}

void CDeviceKeyButtonUI::setUnsetImageHidden(int hidden)
{
    unsetImageHidden_ = hidden != 0 ? 1 : 0;
    invalidate();
}

void CDeviceKeyButtonUI::setSelectionMark(int mark)
{
    selectionMark_ = mark != 0 ? 1 : 0;
    invalidate();
}

bool CDeviceKeyButtonUI::setAttribute(const QString& name, const QString& value)
{
    QString* image = nullptr;
    if (name == u"lightimage") image = &lightImage_;
    else if (name == u"keysetimage") image = &keySetImage_;
    else if (name == u"keyunsetimage") image = &keyUnsetImage_;
    if (image != nullptr) {
        if (!isImageString(value)) return false;
        *image = value;
        invalidate();
        return true;
    }
    // Skins of other devices name a colour for the key's game-mode caption; this page has none.
    if (name == u"gmnametextcolor") return isColourText(value);
    return ui::Button::setAttribute(name, value);
}

void CDeviceKeyButtonUI::handleEvent(ui::ControlEvent& event)
{
    const bool enabled = widget() != nullptr && widget()->isEnabled();
    if (event.type == ui::ControlEvent::Type::DoubleClick && event.button == Qt::LeftButton && enabled) {
        pushed_ = captured_ = true;
        sendNotify(QStringLiteral("dbclick"));
        invalidate();
        event.accepted = true;
        return;
    }
    ui::Button::handleEvent(event);
}

void CDeviceKeyButtonUI::paint(QPainter& painter)
{
    if (const std::optional<QRgb> backdrop = backdrop_.colour()) painter.fillRect(paintRect(), QColor::fromRgba(*backdrop));
    ui::Button::paint(painter);
}

void CDeviceKeyButtonUI::paintStatusImage(QPainter& painter)
{
    ui::Button::paintStatusImage(painter);
    if (lightOn_) paintLight(painter);
    if (unsetImageHidden_ == 0) drawImage(painter, keyUnsetImage_);
    if (setImageHidden_ == 0) drawImage(painter, keySetImage_);
}

void CDeviceKeyButtonUI::paintBorder(QPainter& painter)
{
    ui::Button::paintBorder(painter);
    if (selectionMark_ == 0) return;
    fillBackground(painter, kSelectionFill);
    const qreal width = std::max(1, scaled(2));
    painter.save();
    QPen pen(ui::toQColor(kSelectionOutline), width, Qt::DashLine);
    pen.setDashPattern({2.0, 2.0});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF outline = QRectF(paintRect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.drawRoundedRect(outline, scaled(6), scaled(6));
    painter.restore();
}

// The light image is drawn into a layer of its own, its pixels recoloured with the light colour
// (keeping their coverage), and the layer laid over the key at the light's alpha.
void CDeviceKeyButtonUI::paintLight(QPainter& painter)
{
    if (lightImage_.isEmpty() || lightAlpha_ == 0) return;
    const QRect area = paintRect();
    if (area.isEmpty()) return;
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage& untinted = lightLayer(area.size(), ratio);
    if (untinted.isNull()) return;
    QImage tinted = untinted.copy();
    {
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRect(QPoint(0, 0), area.size()), ui::toQColor(0xFF000000u | lightColour_));
    }
    painter.save();
    painter.setOpacity(painter.opacity() * lightAlpha_ / 255.0);
    painter.drawImage(area.topLeft(), tinted);
    painter.restore();
}

const QImage& CDeviceKeyButtonUI::lightLayer(QSize size, qreal ratio)
{
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (lightLayerImage_ == lightImage_ && lightLayer_.size() == pixels && lightLayer_.devicePixelRatio() == ratio) {
        return lightLayer_;
    }
    lightLayerImage_ = lightImage_;
    lightLayer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    lightLayer_.setDevicePixelRatio(ratio);
    lightLayer_.fill(Qt::transparent);
    QPainter layerPainter(&lightLayer_);
    layerPainter.setRenderHint(QPainter::Antialiasing);
    if (!ui::drawImageString(layerPainter, QRect(QPoint(0, 0), size), lightImage_, scale())) {
        layerPainter.end();
        lightLayer_ = QImage();
    }
    return lightLayer_;
}

}  // namespace norvane

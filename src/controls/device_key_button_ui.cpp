/*
 * Paints one device key as a button with three extra layers: a tinted light, the unset mark and
 * the set mark. When the backdrop watcher reports a plain colour under the key, paint draws a
 * cached opaque base image instead of the button's normal steps. The cache is rebuilt whenever the
 * BaseLook captured from the current state differs from the stored one. Changes of the light go
 * through lightChanged to the picture layer or to the widget. Changes of anything else also bump
 * lookGeneration, so the layer can tell a light-only change from a look change.
 */
#include "controls/device_key_button_ui.h"

#include "ui/attribute_values.h"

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
    // An empty value is accepted and clears the image.
    return value.isEmpty() || ui::parseImageString(value).has_value();
}

// A hexadecimal colour, with or without its leading "#".
bool isColourText(const QString& value)
{
    // For example, "FF8800" fails as given and is accepted as "#FF8800".
    return ui::parseColor(value).has_value() || ui::parseColor(u'#' + value).has_value();
}

}  // namespace

CDeviceKeyButtonUI::CDeviceKeyButtonUI()
{
    setTabFocus(false);  // a hundred keys would bury the page's controls in the Tab order
    // A new backdrop colour repaints the key; baseImage sees the new colour in its BaseLook and
    // rebuilds.
    backdrop_.watch(*widget(), [this] { invalidate(); });
}

void CDeviceKeyButtonUI::setLightLayer(uint32_t colour, uint8_t alpha, bool on)
{
    // Only the RGB part is kept, so colours that differ only in their top byte count as equal;
    // opacity comes from alpha alone.
    colour &= 0x00FFFFFFu;
    if (colour == lightColour_ && alpha == lightAlpha_ && on == lightOn_) return;
    lightColour_ = colour;
    lightAlpha_ = alpha;
    lightOn_ = on;
    lightChanged();
}

void CDeviceKeyButtonUI::invalidate()
{
    // The generation counts every change other than the light, so a picture layer can tell that
    // more than the light layer moved.
    ++lookGeneration_;
    lightChanged();
}

void CDeviceKeyButtonUI::lightChanged()
{
    // If the layer handles the change, the widget is not repainted. Otherwise the button's own
    // invalidate is called, not this class's override, which would bump the generation again.
    if (pictureLayer_ != nullptr && pictureLayer_->keyChanged(*this)) return;
    ui::Button::invalidate();
}

void CDeviceKeyButtonUI::drawKeyWithLight(QPainter& painter, uint32_t colour, uint8_t alpha, bool on)
{
    // The shown light is saved and restored around the paint, so the caller gets another light in
    // the picture without changing the key's state or causing a repaint.
    const uint32_t shownColour = lightColour_;
    const uint8_t shownAlpha = lightAlpha_;
    const bool shownOn = lightOn_;
    lightColour_ = colour & 0x00FFFFFFu;
    lightAlpha_ = alpha;
    lightOn_ = on;
    paint(painter);
    lightColour_ = shownColour;
    lightAlpha_ = shownAlpha;
    lightOn_ = shownOn;
}

void CDeviceKeyButtonUI::setSetImageHidden(int hidden)
{
    // Any nonzero value is stored as 1.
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
        // A value that is not an image string is rejected and the stored image stays as it was.
        if (!isImageString(value)) return false;
        *image = value;
        invalidate();
        return true;
    }
    // Skins of other devices name a colour for the key's game-mode caption; this page has none.
    if (name == u"gmnametextcolor") return isColourText(value);
    const bool changed = ui::Button::setAttribute(name, value);
    if (!changed) return false;
    // Attributes the button accepts can change looks that BaseLook does not capture, so the cached
    // base image is dropped and rebuilt on the next paint.
    baseLook_.reset();
    if (name == u"wordbreak" || name == u"endellipsis") {
        (name == u"wordbreak" ? wordBreak_ : endEllipsis_) = ui::parseBool(value).value_or(false);
    }
    return true;
}

void CDeviceKeyButtonUI::handleEvent(ui::ControlEvent& event)
{
    const bool enabled = widget() != nullptr && widget()->isEnabled();
    // A left double-click on an enabled key is consumed here. It marks the key pushed and
    // captured, sends "dbclick", and never reaches the button's handling.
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
    const std::optional<QRgb> backdrop = backdrop_.colour();
    if (!backdrop) {
        // Without a plain backdrop, the button paints normally, and the paintStatusImage override
        // adds the layers.
        ui::Button::paint(painter);
        return;
    }
    // The device pixel ratio makes the cached image match device pixels; without a device, 1 is
    // used.
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    // Order matters: the opaque base first, then light and marks, then caption and border on top.
    painter.drawImage(QPoint(0, 0), baseImage(*backdrop, ratio));
    paintLayers(painter);
    paintText(painter);
    paintBorder(painter);
}

void CDeviceKeyButtonUI::paintStatusImage(QPainter& painter)
{
    ui::Button::paintStatusImage(painter);
    // In the normal paint path the layers follow the status image, so they sit under text and
    // border.
    paintLayers(painter);
}

void CDeviceKeyButtonUI::paintLayers(QPainter& painter)
{
    if (lightOn_) paintLight(painter);
    // The unset mark is drawn before the set mark, so the set mark lies on top when both show.
    if (unsetImageHidden_ == 0) drawImage(painter, keyUnsetImage_);
    if (setImageHidden_ == 0) drawImage(painter, keySetImage_);
}

// The same steps as the button's own painting, over the backdrop, into an opaque image.
const QImage& CDeviceKeyButtonUI::baseImage(QRgb backdrop, qreal ratio)
{
    const QWidget* key = widget();
    // The size is in device pixels: a 40x30 area at ratio 1.5 gives a 60x45 image.
    const BaseLook look{(QSizeF(paintRect().size()) * ratio).toSize(), ratio, scale(), backdrop, key->isEnabled(), hot_,
                        pushed_, key->hasFocus(), bkColor(), bkImage(), foreImage()};
    if (baseLook_ == look) return baseImage_;
    baseLook_ = look;
    baseImage_ = QImage(look.pixels, QImage::Format_ARGB32_Premultiplied);
    baseImage_.setDevicePixelRatio(ratio);
    QPainter base(&baseImage_);
    base.setRenderHint(QPainter::Antialiasing);
    // Filling with the backdrop first makes every pixel opaque, which paintsWholePlace relies on.
    base.fillRect(paintRect(), QColor::fromRgba(backdrop));
    paintBkColor(base);
    paintBkImage(base);
    // The qualified call skips this class's override, so the light and the marks are never baked
    // into the cache and a light change needs no rebuild.
    ui::Button::paintStatusImage(base);
    return baseImage_;
}

void CDeviceKeyButtonUI::paintText(QPainter& painter)
{
    const QString caption = text();
    const QFont captionFont = font();
    // The button's own text drawing is used for wrapping, ellipsis, right-to-left layout, or
    // captions KeyCaption reports it does not draw.
    if (wordBreak_ || endEllipsis_ || painter.layoutDirection() != Qt::LeftToRight || !KeyCaption::draws(caption, captionFont)) {
        ui::Button::paintText(painter);
        return;
    }
    const QMargins padding = textPadding();
    // The skin's padding is scaled like the rest of the control before it is removed from the
    // paint area.
    const QRect area = paintRect().marginsRemoved(
        QMargins(scaled(padding.left()), scaled(padding.top()), scaled(padding.right()), scaled(padding.bottom())));
    painter.setFont(captionFont);
    painter.setPen(ui::toQColor(stateTextColor()));
    caption_.draw(painter, area, textAlignment(), caption);
}

void CDeviceKeyButtonUI::paintBorder(QPainter& painter)
{
    ui::Button::paintBorder(painter);
    if (selectionMark_ == 0) return;
    // The veil is drawn after the button's border, so it covers the whole key.
    fillBackground(painter, kSelectionFill);
    // The pen is at least one pixel wide even when the scale shrinks 2 to 0.
    const qreal width = std::max(1, scaled(2));
    painter.save();
    QPen pen(ui::toQColor(kSelectionOutline), width, Qt::DashLine);
    pen.setDashPattern({2.0, 2.0});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the pen width keeps the whole stroke inside the key's rectangle.
    const QRectF outline = QRectF(paintRect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.drawRoundedRect(outline, scaled(6), scaled(6));
    painter.restore();
}

// The light image, recoloured with the light colour, laid over the key at the light's alpha.
void CDeviceKeyButtonUI::paintLight(QPainter& painter)
{
    if (lightImage_.isEmpty() || lightAlpha_ == 0) return;
    const QRect area = paintRect();
    if (area.isEmpty()) return;
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    // A null result, for example from an image that could not be loaded, draws nothing.
    const QImage& tinted = light_.tinted(lightImage_, area.size(), ratio, scale(), lightColour_);
    if (tinted.isNull()) return;
    painter.save();
    // The existing opacity is multiplied, so alpha 200 at full opacity draws at 200 / 255, about
    // 0.78.
    painter.setOpacity(painter.opacity() * lightAlpha_ / 255.0);
    painter.drawImage(area.topLeft(), tinted);
    painter.restore();
}

}  // namespace norvane

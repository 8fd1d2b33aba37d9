#include "controls/key_picture_layer.h"

#include "controls/device_key_button_ui.h"
#include "controls/uniform_backdrop.h"

#include <QChildEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace norvane {

KeyPictureLayer::KeyPictureLayer(QWidget& panel) : QWidget(&panel)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    panel.installEventFilter(this);
}

void KeyPictureLayer::addKey(CDeviceKeyButtonUI& key)
{
    keys_.push_back(&key);
    arrangeLater();
}

void KeyPictureLayer::removeKey(CDeviceKeyButtonUI& key)
{
    keys_.erase(std::remove(keys_.begin(), keys_.end(), &key), keys_.end());
    changed_.erase(std::remove(changed_.begin(), changed_.end(), &key), changed_.end());
    drawn_.erase(&key);
    arrangeLater();
}

void KeyPictureLayer::childAdded()
{
    raise();
    arrangeLater();
}

bool KeyPictureLayer::keyChanged(CDeviceKeyButtonUI& key)
{
    if (!backdrop_) return false;
    const QWidget* keyWidget = key.widget();
    // A key that is not shown is drawn again with all the others when it shows.
    if (keyWidget == nullptr || keyWidget->isHidden()) return true;
    if (!allChanged_) {
        if (changed_.size() < keys_.size()) {
            changed_.push_back(&key);
        } else {
            allChanged_ = true;
            changed_.clear();
        }
    }
    // One rectangle around every change: Qt copies and shows a rectangle quickly, and the many
    // small places of a region each slowly.
    const QRect place = keyWidget->geometry().translated(-pos());
    if (!changedBounds_.contains(place)) {
        changedBounds_ |= place;
        update(changedBounds_);
    }
    return true;
}

bool KeyPictureLayer::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == parentWidget()) {
            auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
            if (child != nullptr && child != this) child->installEventFilter(this);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ChildRemoved:
        if (watched != this) arrangeLater();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void KeyPictureLayer::arrangeLater()
{
    if (arrangePending_) return;
    // Once the layout that moved the keys is done, and outside any painting.
    arrangePending_ = true;
    QMetaObject::invokeMethod(this, [this] { arrange(); }, Qt::QueuedConnection);
}

void KeyPictureLayer::arrange()
{
    arrangePending_ = false;
    QWidget* panel = parentWidget();
    // A hidden panel is looked at again when it shows; until then the picture stays as it is.
    if (panel == nullptr || !panel->isVisible()) return;
    std::vector<QRect> places;
    QRect bounds;
    for (const CDeviceKeyButtonUI* key : keys_) {
        const QWidget* keyWidget = key->widget();
        if (keyWidget == nullptr || keyWidget->isHidden() || keyWidget->size().isEmpty()) continue;
        places.push_back(keyWidget->geometry());
        bounds |= places.back();
    }
    std::optional<QRgb> backdrop;
    if (!bounds.isEmpty() && keysStandApart(places, bounds)) {
        backdrop = uniformColourPainted(*panel, bounds, panel->devicePixelRatioF());
    }
    if (!backdrop) {
        standAside();
        return;
    }
    backdrop_ = backdrop;
    pictureStale_ = true;
    changed_.clear();
    setGeometry(bounds);
    raise();
    show();
    update();
}

void KeyPictureLayer::standAside()
{
    backdrop_.reset();
    changed_.clear();
    changedBounds_ = QRect();
    pictureStale_ = true;
    drawn_.clear();
    picture_ = QImage();
    // Hidden, the layer lets Qt paint the keys under it again.
    hide();
}

// No two shown keys overlap, and no other shown control of the panel reaches among them.
bool KeyPictureLayer::keysStandApart(const std::vector<QRect>& places, const QRect& bounds) const
{
    for (size_t first = 0; first < places.size(); ++first) {
        for (size_t second = first + 1; second < places.size(); ++second) {
            if (places[first].intersects(places[second])) return false;
        }
    }
    for (const QObject* child : parentWidget()->children()) {
        const auto* other = qobject_cast<const QWidget*>(child);
        if (other == nullptr || other == this || other->isHidden() || !other->geometry().intersects(bounds)) continue;
        const bool isKey = std::any_of(keys_.begin(), keys_.end(),
                                       [other](const CDeviceKeyButtonUI* key) { return key->widget() == other; });
        if (!isKey) return false;
    }
    return true;
}

void KeyPictureLayer::paintEvent(QPaintEvent* event)
{
    if (!backdrop_) return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (picture_.size() != pixels || picture_.devicePixelRatio() != ratio) {
        // The window's own surface is opaque too: the picture is drawn as that would be.
        picture_ = QImage(pixels, QImage::Format_RGB32);
        picture_.setDevicePixelRatio(ratio);
        pictureStale_ = true;
    }
    drawChangedKeys();
    changedBounds_ = QRect();
    // Rectangle by rectangle, each clipped to itself: Qt copies an image into a rectangle quickly,
    // and through the clip of a region of many rectangles pixel by pixel.
    QPainter painter(this);
    const QRegion& region = event->region();
    for (const QRect& area : region) {
        if (region.rectCount() > 1) painter.setClipRect(area);
        const QRect source((QPointF(area.topLeft()) * ratio).toPoint(), (QSizeF(area.size()) * ratio).toSize());
        painter.drawImage(area.topLeft(), picture_, source);
    }
}

void KeyPictureLayer::drawChangedKeys()
{
    if (!pictureStale_ && !allChanged_ && changed_.empty()) return;
    if (pictureStale_) {
        picture_.fill(*backdrop_);
        drawn_.clear();
    }
    std::vector<CDeviceKeyButtonUI*> toPaint;
    for (CDeviceKeyButtonUI* key : pictureStale_ || allChanged_ ? keys_ : changed_) {
        if (!drawKeyLight(*key)) toPaint.push_back(key);
    }
    changed_.clear();
    allChanged_ = false;
    pictureStale_ = false;
    if (toPaint.empty()) return;
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing);
    for (CDeviceKeyButtonUI* key : toPaint) {
        const QWidget* keyWidget = key->widget();
        if (keyWidget == nullptr || keyWidget->isHidden()) continue;
        DrawnKey& drawn = drawn_[key];
        // Drawn before in the same look, the key changed its light alone: most likely an
        // animation lights it, and from now on its light is laid in from its pixels.
        const bool lightAlone = drawn.lookGeneration == key->lookGeneration();
        drawn.lookGeneration = key->lookGeneration();
        drawn.light.reset();
        if (lightAlone) {
            keepKeyLight(painter, *key, drawn);
        } else {
            drawKey(painter, *key);
        }
    }
}

bool KeyPictureLayer::drawKeyLight(CDeviceKeyButtonUI& key)
{
    const auto found = drawn_.find(&key);
    if (found == drawn_.end() || found->second.light == nullptr ||
        found->second.lookGeneration != key.lookGeneration() || found->second.light->area() != pictureArea(key)) {
        return false;
    }
    const QWidget* keyWidget = key.widget();
    if (keyWidget == nullptr || keyWidget->isHidden()) return true;
    found->second.light->apply(picture_, key.lightColour(), key.isLightOn() ? key.lightAlpha() : 0);
    return true;
}

// Paints the key with its light off, black and white, keeps what that tells of its lit pixels,
// and lays in its light.
void KeyPictureLayer::keepKeyLight(QPainter& painter, CDeviceKeyButtonUI& key, DrawnKey& drawn)
{
    const QRect area = pictureArea(key);
    const auto paintedWith = [&](uint32_t colour, uint8_t alpha, bool on) {
        drawKey(painter, key, [&](QPainter& keyPainter) { key.drawKeyWithLight(keyPainter, colour, alpha, on); });
        return picture_.copy(area);
    };
    const QImage still = paintedWith(0, 0, false);
    const QImage black = paintedWith(0x000000u, 255, true);
    const QImage white = paintedWith(0xFFFFFFu, 255, true);
    drawn.light = std::make_unique<KeyLightPixels>(still, black, white, area);
    drawn.light->apply(picture_, key.lightColour(), key.isLightOn() ? key.lightAlpha() : 0);
}

// The pixels of the picture the key's place touches.
QRect KeyPictureLayer::pictureArea(const CDeviceKeyButtonUI& key) const
{
    const QRectF place = QRectF(key.widget()->geometry().translated(-pos()));
    const qreal ratio = picture_.devicePixelRatio();
    return QRectF(place.topLeft() * ratio, place.size() * ratio).toAlignedRect() & picture_.rect();
}

// The key over the panel's colour, painted as its widget paints it, clipped to its place.
void KeyPictureLayer::drawKey(QPainter& painter, CDeviceKeyButtonUI& key,
                              const std::function<void(QPainter&)>& paintKey)
{
    const QWidget* keyWidget = key.widget();
    if (keyWidget == nullptr || keyWidget->isHidden()) return;
    const QRect place = keyWidget->geometry().translated(-pos());
    painter.save();
    painter.setClipRect(place);
    if (!key.paintsWholePlace()) painter.fillRect(place, QColor::fromRgba(*backdrop_));
    painter.translate(place.topLeft());
    painter.setLayoutDirection(keyWidget->layoutDirection());
    if (paintKey) {
        paintKey(painter);
    } else {
        key.drawKey(painter);
    }
    painter.restore();
}

}  // namespace norvane

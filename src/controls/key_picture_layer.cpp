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
    allChanged_ = true;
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
    allChanged_ = true;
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
        allChanged_ = true;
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
    if (!allChanged_ && changed_.empty()) return;
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing);
    if (allChanged_) {
        picture_.fill(*backdrop_);
        for (CDeviceKeyButtonUI* key : keys_) drawKey(painter, *key);
    } else {
        for (CDeviceKeyButtonUI* key : changed_) drawKey(painter, *key);
    }
    changed_.clear();
    allChanged_ = false;
}

// The key over the panel's colour, painted as its widget paints it, clipped to its place.
void KeyPictureLayer::drawKey(QPainter& painter, CDeviceKeyButtonUI& key)
{
    const QWidget* keyWidget = key.widget();
    if (keyWidget == nullptr || keyWidget->isHidden()) return;
    const QRect place = keyWidget->geometry().translated(-pos());
    painter.save();
    painter.setClipRect(place);
    if (!key.paintsWholePlace()) painter.fillRect(place, QColor::fromRgba(*backdrop_));
    painter.translate(place.topLeft());
    painter.setLayoutDirection(keyWidget->layoutDirection());
    key.drawKey(painter);
    painter.restore();
}

}  // namespace norvane

#include "controls/key_picture_layer.h"

#include "controls/device_key_button_ui.h"
#include "controls/uniform_backdrop.h"

#include <QChildEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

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
    pictureGaps_.reset();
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
    pictureGaps_.reset();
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
    QPainter painter(this);
    if (paintStraight(painter)) return;
    layLightsIntoPicture();
    // Rectangle by rectangle, each clipped to itself: Qt copies an image into a rectangle quickly,
    // and through the clip of a region of many rectangles pixel by pixel.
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
        pictureGaps_.reset();
    }
    std::vector<CDeviceKeyButtonUI*> toPaint;
    for (CDeviceKeyButtonUI* key : pictureStale_ || allChanged_ ? keys_ : changed_) {
        if (!keepLightBehind(*key)) toPaint.push_back(key);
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
        drawn.lightBehind = false;
        const QRect area = pictureArea(*key);
        if (drawn.area != area) pictureGaps_.reset();
        drawn.area = area;
        if (lightAlone) {
            keepKeyLight(painter, *key, drawn);
        } else {
            drawKey(painter, *key);
        }
    }
}

bool KeyPictureLayer::keepLightBehind(CDeviceKeyButtonUI& key)
{
    const auto found = drawn_.find(&key);
    if (found == drawn_.end() || found->second.light == nullptr ||
        found->second.lookGeneration != key.lookGeneration() || found->second.area != pictureArea(key)) {
        return false;
    }
    found->second.lightBehind = true;
    return true;
}

void KeyPictureLayer::layLightsIntoPicture()
{
    for (auto& [key, drawn] : drawn_) {
        if (!drawn.lightBehind) continue;
        drawn.light->apply(picture_, key->lightColour(), key->isLightOn() ? key->lightAlpha() : 0);
        drawn.lightBehind = false;
    }
}

namespace {

// The image a painter paints into, as 32-bit pixels of the picture's scale: a raster painter on
// an opaque 32-bit image, moved by whole pixels and scaled by the picture's pixel ratio alone, and
// clipped to what Qt asks for by its paint engine alone.
std::optional<PixelSurface> surfaceOf(QPainter& painter, qreal pictureRatio)
{
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || painter.hasClipping()) return std::nullopt;
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        return std::nullopt;
    }
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != pictureRatio || transform.m22() != pictureRatio ||
        transform.dx() != std::round(transform.dx()) || transform.dy() != std::round(transform.dy())) {
        return std::nullopt;
    }
    PixelSurface surface = PixelSurface::of(*image);
    surface.offset = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    return surface;
}

// Copies `part` of the picture, where the surface has it.
void copyPixels(const QImage& picture, const PixelSurface& surface, QRect part)
{
    part &= picture.rect() & QRect(-surface.offset, surface.size);
    if (part.isEmpty()) return;
    const qsizetype rowLength = picture.bytesPerLine() / qsizetype{sizeof(uint32_t)};
    const auto* from = reinterpret_cast<const uint32_t*>(picture.constBits());
    for (int y = part.top(); y <= part.bottom(); ++y) {
        std::memcpy(surface.at(part.left(), y), from + y * rowLength + part.left(),
                    static_cast<size_t>(part.width()) * sizeof *from);
    }
}

bool covers(const QRegion& region, const QRect& rect)
{
    if (region.rectCount() == 1) return region.boundingRect().contains(rect);
    return QRegion(rect).subtracted(region).isEmpty();
}

}  // namespace

bool KeyPictureLayer::paintStraight(QPainter& painter)
{
    const std::optional<PixelSurface> surface = surfaceOf(painter, picture_.devicePixelRatio());
    if (!surface) return false;
    if (!pictureGaps_) findPictureGaps();
    if (!pictureGaps_->keysApart) return false;
    // What Qt asks to paint, in picture pixels: nothing outside it is written.
    const QRegion wanted = painter.paintEngine()->systemClip().translated(-surface->offset);
    if (wanted.isEmpty()) return false;
    // A key lit anew is laid straight in where Qt asks for all of it, and into the picture where
    // it asks for a part (the rest is covered, or outside the window).
    for (auto& [key, drawn] : drawn_) {
        drawn.laidStraight = false;
        if (!drawn.lightBehind || !wanted.intersects(drawn.area)) continue;
        const uint8_t alpha = key->isLightOn() ? key->lightAlpha() : 0;
        if (covers(wanted, drawn.area) && surface->holds(drawn.area)) {
            drawn.light->apply(*surface, key->lightColour(), alpha);
            drawn.light->copyUnlit(picture_, *surface);
            drawn.laidStraight = true;
        } else {
            drawn.light->apply(picture_, key->lightColour(), alpha);
            drawn.lightBehind = false;
        }
    }
    // The keys' places and the gaps between them part the picture: the rest is the picture's.
    for (const QRect& part : wanted) {
        for (const QRect& gap : pictureGaps_->rects) copyPixels(picture_, *surface, gap & part);
        for (const auto& [key, drawn] : drawn_) {
            if (!drawn.laidStraight) copyPixels(picture_, *surface, drawn.area & part);
        }
    }
    return true;
}

// The picture less the drawn keys' places, when no two of these meet.
void KeyPictureLayer::findPictureGaps()
{
    pictureGaps_.emplace();
    QRegion gaps(picture_.rect());
    for (auto first = drawn_.begin(); first != drawn_.end(); ++first) {
        for (auto second = std::next(first); second != drawn_.end(); ++second) {
            if (first->second.area.intersects(second->second.area)) return;
        }
        gaps -= first->second.area;
    }
    pictureGaps_->keysApart = true;
    pictureGaps_->rects.assign(gaps.begin(), gaps.end());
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
    drawn.lightBehind = true;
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

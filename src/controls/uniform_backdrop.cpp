/*
 * Watches a widget and finds whether its parent paints one opaque colour across the widget's
 * place. While such a colour is known, the widget is marked as painting opaquely, and the callback
 * is told each time the colour is lost or changes. Moves, resizes, shows and re-parenting of the
 * widget, and resizes of its parent, forget the colour at once and queue one new search. watch
 * must be called first; it also starts watching the current parent.
 */
#include "controls/uniform_backdrop.h"

#include <QEvent>
#include <QImage>
#include <QRegion>
#include <QWidget>

namespace norvane {

void UniformBackdrop::watch(QWidget& widget, std::function<void()> changed)
{
    widget_ = &widget;
    changed_ = std::move(changed);
    widget.installEventFilter(this);
    watchParent();
}

void UniformBackdrop::watchParent()
{
    // Moves the filter from the old parent to the new one, so only the current parent's resizes
    // are seen.
    QWidget* parent = widget_ != nullptr ? widget_->parentWidget() : nullptr;
    if (parent == parent_) return;
    if (parent_ != nullptr) parent_->removeEventFilter(this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->installEventFilter(this);
}

bool UniformBackdrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool ownChange = watched == widget_ && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show ||
                                                  type == QEvent::ParentChange);
    const bool parentChange = watched == parent_ && type == QEvent::Resize;
    if (ownChange || parentChange) {
        if (type == QEvent::ParentChange) watchParent();
        // Dropped at once, so the widget stops claiming an opaque paint with a colour that may no
        // longer hold.
        forget();
        if (!findPending_) {
            // Once the layout that moved the widget is done, and outside any painting.
            findPending_ = true;
            QMetaObject::invokeMethod(this, [this] { find(); }, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void UniformBackdrop::forget()
{
    if (!colour_) return;
    colour_.reset();
    if (widget_ != nullptr) widget_->setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (changed_) changed_();
}

void UniformBackdrop::find()
{
    findPending_ = false;
    // A hidden widget is looked at again when it is shown.
    if (widget_ == nullptr || parent_ == nullptr || !widget_->isVisible()) return;
    const QRect area = widget_->geometry();
    // Children are in stacking order, bottom first, so the loop stops at the widget itself.
    for (const QObject* child : parent_->children()) {
        if (child == widget_) break;
        // Siblings below the widget would show through wherever the widget leaves its backdrop.
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling != nullptr && !sibling->isHidden() && sibling->geometry().intersects(area)) return;
    }
    const std::optional<QRgb> colour = uniformColourPainted(*parent_, area, widget_->devicePixelRatioF());
    // An unchanged result, found or not, neither touches the attribute nor calls back.
    if (colour == colour_) return;
    colour_ = colour;
    widget_->setAttribute(Qt::WA_OpaquePaintEvent, colour_.has_value());
    if (changed_) changed_();
}

std::optional<QRgb> uniformColourPainted(QWidget& parent, const QRect& area, qreal pixelRatio)
{
    if (area.isEmpty()) return std::nullopt;
    QImage image((QSizeF(area.size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return std::nullopt;
    image.setDevicePixelRatio(pixelRatio);
    // Transparent first, so a spot the parent leaves unpainted fails the alpha test or the match
    // with the first pixel.
    image.fill(Qt::transparent);
    parent.render(&image, QPoint(), QRegion(area), QWidget::RenderFlags());
    const QRgb first = image.pixel(0, 0);
    if (qAlpha(first) != 255) return std::nullopt;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != first) return std::nullopt;
        }
    }
    return first;
}

}  // namespace norvane

/*
 * Pans a button-sized window across the hand image while the left button drags. Sizes and pointer
 * positions are turned into skin pixels by dividing by the scale. The draw string names the whole
 * image when the button is at least as large as it, and a source rectangle otherwise. A press
 * starts the drag, each move shifts the window through panAxis, release ends it, and layout
 * resizes the window except during a drag.
 */
#include "controls/hand_img_select_button_ui.h"

#include "ui/attribute_values.h"
#include "ui/image_painter.h"

#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace norvane {
namespace {

// One axis of the window: moving the pointer towards the start by `delta` shows more of the image's
// far side, never beyond its edge; moving it away shows more of its near side, down to the image's
// start. The window keeps its length either way.
void panAxis(int& start, int& end, int imageLength, int delta)
{
    // With image length 100, window 0..40 and delta -10, the step is min(10, 60) = 10, giving
    // 10..50; at 60..100 the step is 0 and nothing moves.
    if (delta < 0) {
        const int step = std::min(-delta, imageLength - end);
        if (step <= 0) return;
        start += step;
        end += step;
    } else if (delta > 0 && start > 0) {
        const int step = std::min(delta, start);
        start -= step;
        end -= step;
    }
}

}  // namespace

bool CHandImgSelectButtonUI::setAttribute(const QString& name, const QString& value)
{
    if (name != u"handimage") return HoverButton::setAttribute(name, value);
    // A value that does not parse is refused; the size comes from loading the file the parsed
    // string names.
    const auto image = ui::parseImageString(value);
    if (!image) return false;
    imageName_ = image->file;
    imageSize_ = ui::loadSkinImage(imageName_).size();
    resetSourceWindow();
    return true;
}

void CHandImgSelectButtonUI::resetSourceWindow()
{
    const QSize size = sizeInSkinPixels();
    source_ = SourceWindow{0, 0, size.width(), size.height()};
    const bool smallerThanImage = size.width() < imageSize_.width() || size.height() < imageSize_.height();
    drawString_ = smallerThanImage ? windowedDrawString() : imageName_;
    invalidate();
}

QString CHandImgSelectButtonUI::windowedDrawString() const
{
    return QStringLiteral("file='%1' source='%2,%3,%4,%5'")
        .arg(imageName_)
        .arg(source_.left)
        .arg(source_.top)
        .arg(source_.right)
        .arg(source_.bottom);
}

QSize CHandImgSelectButtonUI::sizeInSkinPixels() const
{
    // The fixed size serves until the widget has a non-empty size; at scale 2 a 200x80 widget
    // gives 100x40.
    QSize size(fixedWidth(), fixedHeight());
    if (widget() != nullptr && !widget()->size().isEmpty()) {
        const double factor = scale();
        size = QSize(static_cast<int>(std::lround(widget()->width() / factor)),
                     static_cast<int>(std::lround(widget()->height() / factor)));
    }
    return size;
}

QPoint CHandImgSelectButtonUI::toSkinPixels(QPoint point) const
{
    const double factor = scale();
    return QPoint(static_cast<int>(std::lround(point.x() / factor)), static_cast<int>(std::lround(point.y() / factor)));
}

// A new size shows a window of the new size; one the user has panned keeps its place.
void CHandImgSelectButtonUI::layoutChildren()
{
    HoverButton::layoutChildren();
    if (imageName_.isEmpty() || dragging_) return;
    const QSize size = sizeInSkinPixels();
    if (size == QSize(source_.right - source_.left, source_.bottom - source_.top)) return;
    // A window still at the image's origin is rebuilt, so the draw string is chosen anew; a panned
    // one keeps its top left and changes only its right and bottom.
    if (source_.left == 0 && source_.top == 0) {
        resetSourceWindow();
        return;
    }
    source_.right = source_.left + size.width();
    source_.bottom = source_.top + size.height();
    drawString_ = windowedDrawString();
    invalidate();
}

void CHandImgSelectButtonUI::handleEvent(ui::ControlEvent& event)
{
    const bool enabled = widget() != nullptr && widget()->isEnabled();
    switch (event.type) {
    case ui::ControlEvent::Type::ButtonDown:
    case ui::ControlEvent::Type::DoubleClick:
        if (event.button != Qt::LeftButton || !enabled) break;
        // A double click starts a drag as a press does; the event is consumed, so the base button
        // sees neither.
        pushed_ = captured_ = true;
        lastPoint_ = toSkinPixels(event.pos);
        dragging_ = true;
        invalidate();
        event.accepted = true;
        return;
    case ui::ControlEvent::Type::ButtonUp:
        if (event.button != Qt::LeftButton) break;
        if (captured_) {
            pushed_ = captured_ = false;
            invalidate();
            event.accepted = true;
        }
        // Release ends a drag whether or not this button captured the press, and the base button
        // never sees it.
        dragging_ = false;
        return;
    case ui::ControlEvent::Type::MouseMove:
        // Moves still go on to the base button after panning.
        if (dragging_) pan(toSkinPixels(event.pos));
        break;
    default:
        break;
    }
    HoverButton::handleEvent(event);
}

void CHandImgSelectButtonUI::pan(QPoint point)
{
    panAxis(source_.left, source_.right, imageSize_.width(), point.x() - lastPoint_.x());
    panAxis(source_.top, source_.bottom, imageSize_.height(), point.y() - lastPoint_.y());
    lastPoint_ = point;
    drawString_ = windowedDrawString();
    invalidate();
}

void CHandImgSelectButtonUI::paintStatusImage(QPainter& painter)
{
    HoverButton::paintStatusImage(painter);
    drawImage(painter, drawString_);
}

}  // namespace norvane

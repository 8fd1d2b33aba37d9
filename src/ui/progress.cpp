/*
 * Progress draws a bar whose filled part is proportional to the value within [minimum, maximum]:
 * the fore colour is filled first and the fore image is clipped to the same rectangle, both inside
 * the control's shape. Every setter that moves a bound re-clamps the value through setValue, which
 * also repaints, so minimum_ <= value_ <= maximum_ always holds. Slider reuses that range and
 * value. It places a thumb at the same fraction, maps pointer positions back to values snapped to
 * step_, and turns mouse and wheel events into value changes. Only handleEvent sends
 * notifications; attribute and code setters never do.
 */
#include "ui/progress.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace norvane::ui {

// ---- Progress ----

Progress::Progress()
{
    // Progress text is centred unless the skin aligns it otherwise.
    setDefaultTextAlignment(Qt::AlignCenter);
}

bool Progress::setRange(int minimum, int maximum)
{
    // Equal bounds are accepted: filledRect then returns an empty rectangle and the slider thumb
    // sits at the start.
    if (maximum < minimum) return false;
    minimum_ = minimum;
    maximum_ = maximum;
    // Re-clamps the current value into the new range; for example, value 80 becomes 50 when the
    // range is set to 0..50.
    setValue(value_);
    return true;
}

void Progress::setValue(int value)
{
    // std::clamp needs minimum_ <= maximum_, which setRange and setAttribute both preserve.
    value_ = std::clamp(value, minimum_, maximum_);
    invalidate();
}

void Progress::setForeColor(uint32_t argb)
{
    foreColor_ = argb;
    invalidate();
}

bool Progress::setAttribute(const QString& name, const QString& value)
{
    if (name == u"min" || name == u"max" || name == u"value") {
        auto number = parseInt(value);
        // An unparsable number returns false, so the builder warns, and the range and value stay
        // as they were.
        if (!number) return false;
        if (name == u"value") {
            setValue(*number);
        } else if (name == u"min") {
            // Skins may give min before max: widen the range rather than refuse it.
            minimum_ = *number;
            // For example, with max 100, min="150" gives the range 150..150, and the value is
            // clamped to 150.
            maximum_ = std::max(maximum_, minimum_);
            setValue(value_);
        } else {
            maximum_ = *number;
            // The mirror case: a max below the current min pulls min down with it.
            minimum_ = std::min(minimum_, maximum_);
            setValue(value_);
        }
    } else if (name == u"hor") {
        auto horizontal = parseBool(value);
        if (!horizontal) return false;
        horizontal_ = *horizontal;
        invalidate();
    } else if (name == u"forecolor") {
        auto color = parseColor(value);
        if (!color) return false;
        setForeColor(*color);
    } else {
        // Label's answer is passed back, so an attribute nobody understands still reports false.
        return Label::setAttribute(name, value);
    }
    return true;
}

QRect Progress::filledRect() const
{
    // Horizontal bars fill from the left and vertical ones from the bottom. For example, range
    // 0..200, value 50 and width 120 give a fraction of 0.25 and a filled width of 30.
    const QRect area = paintRect();
    const int span = maximum_ - minimum_;
    // A zero span yields an empty rectangle, so neither the colour nor the image is painted.
    if (span <= 0) return {};
    const double fraction = static_cast<double>(value_ - minimum_) / span;
    if (horizontal_) {
        return QRect(area.left(), area.top(), static_cast<int>(std::lround(area.width() * fraction)), area.height());
    }
    const int height = static_cast<int>(std::lround(area.height() * fraction));
    // bottom() is inclusive, hence the +1: height 40 at fraction 0.5 fills the lowest 20 rows.
    return QRect(area.left(), area.bottom() + 1 - height, area.width(), height);
}

void Progress::paintStatusImage(QPainter& painter)
{
    painter.save();
    // The shape clip is undone by restore, so painting done after this (the slider thumb) is not
    // clipped to it.
    clipToShape(painter);
    paintForeColor(painter);
    paintForeImage(painter);
    painter.restore();
}

void Progress::paintForeColor(QPainter& painter)
{
    // The default fore colour 0 is fully transparent, so no fill is drawn unless a skin sets one.
    if (qAlpha(foreColor_) == 0) return;
    painter.fillRect(filledRect(), toQColor(foreColor_));
}

void Progress::paintForeImage(QPainter& painter)
{
    if (foreImage().isEmpty()) return;
    painter.save();
    // Whatever drawImage paints is clipped to the filled rectangle, so only the filled part of the
    // image shows.
    painter.setClipRect(filledRect());
    drawImage(painter, foreImage());
    painter.restore();
}

// ---- Slider ----

Slider::Slider()
{
    // Slider text is shown as given, not looked up as a language key.
    setTextIsKey(false);
}

void Slider::setStep(int step)
{
    // valueAt divides by step_, so a step below 1 is raised to 1.
    step_ = std::max(1, step);
}

QRect Slider::thumbRect() const
{
    const QRect area = paintRect();
    const int width = scaled(thumbSize_.width());
    const int height = scaled(thumbSize_.height());
    const int span = maximum_ - minimum_;
    const double fraction = span > 0 ? static_cast<double>(value_ - minimum_) / span : 0.0;
    if (isHorizontal()) {
        // The thumb travels over the area minus its own length, so it stays inside. For example,
        // width 110, thumb 10 and fraction 0.5 give x = left + 50.
        const int x = area.left() + static_cast<int>(std::lround((area.width() - width) * fraction));
        return QRect(x, area.center().y() - height / 2, width, height);
    }
    // In vertical sliders the minimum puts the thumb at the bottom edge.
    const int y = area.bottom() + 1 - height - static_cast<int>(std::lround((area.height() - height) * fraction));
    return QRect(area.center().x() - width / 2, y, width, height);
}

int Slider::valueAt(QPoint point) const
{
    const QRect area = paintRect();
    const int span = maximum_ - minimum_;
    if (span <= 0) return minimum_;
    double fraction = 0.0;
    if (isHorizontal()) {
        const int thumb = scaled(thumbSize_.width());
        // max(1, ...) avoids a division by zero when the thumb is as long as the area.
        const int usable = std::max(1, area.width() - thumb);
        // This inverts thumbRect: half the thumb is subtracted so the pointer maps to the thumb's
        // centre. For example, range 0..100, step 5, left 0, width 110, thumb 10 and x=60 give
        // (60-5)/100 = 0.55, which is 11 steps, so the value is 55.
        fraction = static_cast<double>(point.x() - area.left() - thumb / 2) / usable;
    } else {
        const int thumb = scaled(thumbSize_.height());
        const int usable = std::max(1, area.height() - thumb);
        fraction = static_cast<double>(area.bottom() - point.y() - thumb / 2) / usable;
    }
    fraction = std::clamp(fraction, 0.0, 1.0);
    const int steps = static_cast<int>(std::lround(fraction * span / step_));
    // The clamp catches spans that are not a multiple of step: range 0..10, step 4 and fraction 1
    // give lround(2.5)=3 steps, so 12 is clamped to 10.
    return std::clamp(minimum_ + steps * step_, minimum_, maximum_);
}

bool Slider::setAttribute(const QString& name, const QString& value)
{
    if (name == u"step") {
        auto step = parseInt(value);
        // Zero or negative steps are refused here rather than silently raised to 1 as setStep
        // would.
        if (!step || *step <= 0) return false;
        setStep(*step);
    } else if (name == u"thumbsize") {
        auto size = parseSize(value);
        if (!size || size->width() < 0 || size->height() < 0) return false;
        thumbSize_ = *size;
    } else if (name == u"thumbimage" || name == u"thumbhotimage" || name == u"thumbpushedimage") {
        // An empty value clears the image; any other value must parse as an image string.
        if (!value.isEmpty() && !parseImageString(value)) return false;
        QString& target = name == u"thumbimage" ? thumbImage_ : name == u"thumbhotimage" ? thumbHotImage_ : thumbPushedImage_;
        target = value;
    } else if (name == u"sendmove") {
        auto sendMove = parseBool(value);
        if (!sendMove) return false;
        sendMove_ = *sendMove;
    } else {
        return Progress::setAttribute(name, value);
    }
    invalidate();
    return true;
}

void Slider::handleEvent(ControlEvent& event)
{
    // A slider without a widget, or a disabled one, ignores presses and the wheel but still tracks
    // hovering.
    const bool enabled = widget() != nullptr && widget()->isEnabled();
    switch (event.type) {
    case ControlEvent::Type::MouseEnter:
    case ControlEvent::Type::MouseLeave:
        hot_ = event.type == ControlEvent::Type::MouseEnter;
        invalidate();
        return;
    case ControlEvent::Type::ButtonDown:
    case ControlEvent::Type::DoubleClick:
        if (event.button != Qt::LeftButton || !enabled) break;
        // valueAtPress_ is taken only at the first press, so a double click during a drag keeps
        // the original value for the release check.
        if (!dragging_) valueAtPress_ = value_;
        dragging_ = true;
        // A press falls through to the move handling, so the value jumps to the pointer at once.
        [[fallthrough]];
    case ControlEvent::Type::MouseMove:
        if (dragging_) {
            const int value = valueAt(event.pos);
            if (value != value_) {
                setValue(value);
                if (sendMove_) sendNotify(QStringLiteral("movevaluechanged"), value_);
            }
            event.accepted = true;
            return;
        }
        // Moves outside a drag are left to Progress.
        break;
    case ControlEvent::Type::ButtonUp:
        if (dragging_ && event.button == Qt::LeftButton) {
            dragging_ = false;
            setValue(valueAt(event.pos));
            invalidate();
            event.accepted = true;
            // valuechanged is sent only when the final value differs from the one at press, so a
            // drag that ends where it began sends nothing.
            if (value_ != valueAtPress_) sendNotify(QStringLiteral("valuechanged"), value_);
            return;
        }
        break;
    case ControlEvent::Type::Wheel:
        if (enabled && event.wheelDelta != 0) {
            const int old = value_;
            // Each wheel event moves exactly one step, whatever the size of the delta; a positive
            // delta raises the value.
            setValue(value_ + (event.wheelDelta > 0 ? step_ : -step_));
            if (value_ != old) sendNotify(QStringLiteral("valuechanged"), value_);
            event.accepted = true;
            return;
        }
        break;
    default:
        break;
    }
    Progress::handleEvent(event);
}

void Slider::paintStatusImage(QPainter& painter)
{
    Progress::paintStatusImage(painter);
    const QRect thumb = thumbRect();
    // The pushed image is used while dragging and the hot image while hovered; an empty variant
    // falls back to the next one.
    const QString& image = dragging_ && !thumbPushedImage_.isEmpty() ? thumbPushedImage_
                           : hot_ && !thumbHotImage_.isEmpty()      ? thumbHotImage_
                                                                    : thumbImage_;
    // When no thumb image is drawn, a circle is drawn in its place.
    if (drawImage(painter, image, thumb)) return;
    painter.save();
    // The fore colour is forced opaque, and a fixed colour is used when none is set; the pen width
    // scales but is never under 1.
    painter.setPen(QPen(toQColor(foreColor() != 0 ? (foreColor() | 0xFF000000u) : 0xFF3D8BFDu), std::max(1, scaled(2))));
    painter.setBrush(QColor(Qt::white));
    // The one-pixel inset keeps the pen stroke inside the thumb rectangle.
    painter.drawEllipse(QRectF(thumb).adjusted(1, 1, -1, -1));
    painter.restore();
}

}  // namespace norvane::ui

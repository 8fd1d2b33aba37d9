/*
 * Three controls build on each other. Button turns mouse and key events into hot and pushed state
 * and a click. Option adds a selected state that is kept unique within a group. CheckBox refuses
 * groups and can draw its own box. Colour choices go through the virtual stateBkColor and
 * stateTextColor, so Option's selected colours also reach Button's painting and its focus outline.
 */
#include "ui/button.h"

#include "ui/container.h"
#include "ui/window.h"

#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace norvane::ui {
namespace {

// The opacity of a disabled option's chosen-state background: about a third of the colour.
constexpr uint32_t kDisabledSelectedAlpha = 0x55000000u;
// The width of the keyboard focus outline, in skin pixels.
constexpr int kFocusOutlineWidth = 2;

bool readImage(const QString& value, QString& target)
{
    // An empty value clears the image. A value that fails to parse leaves the field as it was and
    // reports the attribute as not understood.
    if (!value.isEmpty() && !parseImageString(value)) return false;
    target = value;
    return true;
}

bool readColor(const QString& value, uint32_t& target)
{
    auto color = parseColor(value);
    if (!color) return false;
    target = *color;
    return true;
}

// The keys that press a focused button.
bool isPressKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Colours an outline of one would not stand out from the other.
bool lookAlike(uint32_t first, uint32_t second)
{
    // Sums the red, green and blue differences and ignores alpha: 0xFF2080FF against 0xFF3090F0
    // differs by 16+16+15 = 47, below 96, so they count as alike.
    return std::abs(qRed(first) - qRed(second)) + std::abs(qGreen(first) - qGreen(second)) +
               std::abs(qBlue(first) - qBlue(second)) < 96;
}

uint32_t firstSet(std::initializer_list<std::pair<bool, uint32_t>> candidates, uint32_t fallback)
{
    for (const auto& [condition, color] : candidates) {
        // A colour of zero counts as unset and is passed over. The earliest candidate whose
        // condition holds wins, so the order of the list sets the priority.
        if (condition && color != 0) return color;
    }
    return fallback;
}

}  // namespace

// ---- Button ----

Button::Button()
{
    setDefaultTextAlignment(Qt::AlignCenter);
    setTabFocus(true);
}

void Button::activate()
{
    sendNotify(QStringLiteral("click"));
}

bool Button::setAttribute(const QString& name, const QString& value)
{
    // A name handled here reports whether its value parsed but repaints either way; any other name
    // goes to Label.
    bool understood = true;
    if (name == u"normalimage") understood = readImage(value, normalImage_);
    else if (name == u"hotimage") understood = readImage(value, hotImage_);
    else if (name == u"pushedimage") understood = readImage(value, pushedImage_);
    else if (name == u"focusedimage") understood = readImage(value, focusedImage_);
    else if (name == u"disabledimage") understood = readImage(value, disabledImage_);
    else if (name == u"hotforeimage") understood = readImage(value, hotForeImage_);
    else if (name == u"hotbkcolor") understood = readColor(value, hotBkColor_);
    else if (name == u"pushedbkcolor") understood = readColor(value, pushedBkColor_);
    else if (name == u"disabledbkcolor") understood = readColor(value, disabledBkColor_);
    else if (name == u"hottextcolor") understood = readColor(value, hotTextColor_);
    else if (name == u"pushedtextcolor") understood = readColor(value, pushedTextColor_);
    else if (name == u"focusbordercolor") understood = readColor(value, focusBorderColor_);
    else return Label::setAttribute(name, value);
    invalidate();
    return understood;
}

void Button::listImages(QStringList& images) const
{
    Label::listImages(images);
    if (!normalImage_.isEmpty()) images.append(normalImage_);
}

void Button::handleEvent(ControlEvent& event)
{
    // Without a widget the button counts as disabled here, so it neither turns hot, nor takes a
    // press, nor clicks.
    const bool enabled = widget() != nullptr && widget()->isEnabled();
    switch (event.type) {
    case ControlEvent::Type::MouseEnter:
        hot_ = enabled;
        invalidate();
        break;
    case ControlEvent::Type::MouseLeave:
        hot_ = false;
        invalidate();
        break;
    case ControlEvent::Type::ButtonDown:
    case ControlEvent::Type::DoubleClick:
        // A double click presses like a first press, so a quick second click still clicks.
        if (event.button == Qt::LeftButton && enabled) {
            pushed_ = captured_ = true;
            invalidate();
            event.accepted = true;
            return;
        }
        break;
    case ControlEvent::Type::MouseMove:
        if (captured_) {
            const bool inside = paintRect().contains(event.pos);
            // Dragging off the button drops its pushed look and dragging back restores it; it
            // repaints only when that flips.
            if (inside != pushed_) {
                pushed_ = inside;
                invalidate();
            }
            event.accepted = true;
            return;
        }
        break;
    case ControlEvent::Type::ButtonUp:
        if (captured_ && event.button == Qt::LeftButton) {
            const bool inside = paintRect().contains(event.pos);
            captured_ = pushed_ = false;
            invalidate();
            event.accepted = true;
            // A release outside the button, or after it became disabled during the press, clears
            // the state without a click.
            if (inside && enabled) activate();
            return;
        }
        break;
    case ControlEvent::Type::KeyDown:
        // Only the keypad flag may come with the key, so Shift+Space goes on to Label while keypad
        // Enter still presses.
        if (enabled && isPressKey(event.key) && (event.modifiers & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event.accepted = true;
            // Holding the key down presses the button once.
            if (!event.autoRepeat) activate();
            return;
        }
        break;
    default:
        break;
    }
    Label::handleEvent(event);
}

uint32_t Button::stateBkColor() const
{
    const bool enabled = widget() == nullptr || widget()->isEnabled();
    // The priority is disabled, then pushed, then hot, each only when its colour is set, else the
    // plain background. A hot, pushed button with only hotBkColor_ set shows the hot colour.
    return firstSet({{!enabled, disabledBkColor_}, {pushed_, pushedBkColor_}, {hot_, hotBkColor_}}, bkColor());
}

void Button::paintBkColor(QPainter& painter)
{
    fillBackground(painter, stateBkColor());
}

void Button::paintStatusImage(QPainter& painter)
{
    const bool enabled = widget() == nullptr || widget()->isEnabled();
    const bool focused = showsKeyboardFocus();
    const QString* image = &normalImage_;
    // The image follows the same priority, with the focused image last. An empty state image falls
    // through to the next, ending at normalImage_.
    if (!enabled && !disabledImage_.isEmpty()) image = &disabledImage_;
    else if (pushed_ && !pushedImage_.isEmpty()) image = &pushedImage_;
    else if (hot_ && !hotImage_.isEmpty()) image = &hotImage_;
    else if (focused && !focusedImage_.isEmpty()) image = &focusedImage_;
    drawImage(painter, *image);
    drawImage(painter, hot_ && !hotForeImage_.isEmpty() ? hotForeImage_ : foreImage());
}

uint32_t Button::stateTextColor() const
{
    const bool enabled = widget() == nullptr || widget()->isEnabled();
    // A disabled button keeps the ordinary text colour; the pushed and hot colours apply only
    // while it is enabled.
    if (!enabled) return effectiveTextColor();
    return firstSet({{pushed_, pushedTextColor_}, {hot_, hotTextColor_}}, effectiveTextColor());
}

void Button::paintText(QPainter& painter)
{
    drawText(painter, paintRect(), text(), stateTextColor());
}

void Button::paintBorder(QPainter& painter)
{
    Label::paintBorder(painter);
    if (showsKeyboardFocus() && focusedImage_.isEmpty()) paintFocusOutline(painter);
}

// An outline just inside the edge, following the rounded corners. On a background of the outline's
// own colour (a chosen tab) it takes the text colour, which the skin keeps legible there.
void Button::paintFocusOutline(QPainter& painter)
{
    const uint32_t background = stateBkColor();
    // Only an opaque background counts. With the default accent 0xFF22B8FF on an opaque 0xFF20B0F0
    // background the distance is 2+8+15 = 25, so the text colour is used instead.
    const bool hidden = qAlpha(background) == 0xFF && lookAlike(background, focusBorderColor_);
    const double width = std::max(1, scaled(kFocusOutlineWidth));
    // Insetting by half the pen width keeps the whole stroke inside the paint rectangle. The
    // radius shrinks by the same amount so the outline follows the outer corner: width 2 and
    // radius 6 give radius 5.
    const QRectF edge = QRectF(paintRect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    const double radius = std::max(0.0, cornerRadius() - width / 2);
    painter.save();
    painter.setPen(QPen(toQColor(hidden ? stateTextColor() : focusBorderColor_), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(edge, radius, radius);
    painter.restore();
}

// ---- Option ----

void Option::setSelected(bool selected, bool notify)
{
    // Setting the state it already has does nothing: no repaint, no notice and no change to the
    // group.
    if (selected_ == selected) return;
    selected_ = selected;
    invalidate();
    if (selected && !group_.isEmpty()) {
        // Searches from the window's root, or from the parent when there is no window, so the
        // group spans whatever that control's forEach visits.
        Control* scope = window() != nullptr ? window()->root() : parent();
        if (scope != nullptr) {
            scope->forEach([this](Control& control) {
                auto* other = dynamic_cast<Option*>(&control);
                if (other != nullptr && other != this && other->selected_ && other->group_ == group_) {
                    // The others are cleared directly rather than through setSelected, so they
                    // send no notice and do not start this search again.
                    other->selected_ = false;
                    other->invalidate();
                }
            });
        }
    }
    if (notify) sendNotify(QStringLiteral("selectchanged"), selected ? 1 : 0);
}

void Option::setGroup(const QString& group)
{
    group_ = group;
}

void Option::activate()
{
    Button::activate();
    if (!group_.isEmpty()) {
        // In a group, clicking a selected option keeps it selected; outside a group each click
        // toggles. "click" is sent first either way.
        if (!selected_) setSelected(true, true);
    } else {
        setSelected(!selected_, true);
    }
}

bool Option::setAttribute(const QString& name, const QString& value)
{
    bool understood = true;
    if (name == u"group") {
        setGroup(value);
    } else if (name == u"selected") {
        // A value that is not a boolean fails before any repaint. A valid value sets the state
        // silently, but it still clears the other options of the group.
        auto selected = parseBool(value);
        if (!selected) return false;
        setSelected(*selected, false);
    } else if (name == u"selectedimage") {
        understood = readImage(value, selectedImage_);
    } else if (name == u"selectedhotimage") {
        understood = readImage(value, selectedHotImage_);
    } else if (name == u"selectedforeimage") {
        understood = readImage(value, selectedForeImage_);
    } else if (name == u"selectedbkcolor") {
        understood = readColor(value, selectedBkColor_);
    } else if (name == u"selectedtextcolor") {
        understood = readColor(value, selectedTextColor_);
    } else {
        return Button::setAttribute(name, value);
    }
    invalidate();
    return understood;
}

uint32_t Option::stateBkColor() const
{
    // While pushed, the selected colour gives way to Button's state colours, so pressing a
    // selected option still shows feedback.
    if (selected_ && selectedBkColor_ != 0 && !pushed_) {
        // A disabled choice still shows which option is chosen, but faintly, so it does not read
        // as one the user can change.
        const bool enabled = widget() == nullptr || widget()->isEnabled();
        // A disabled option keeps the RGB and swaps the alpha: 0xFF3366CC becomes 0x553366CC.
        return enabled ? selectedBkColor_ : (selectedBkColor_ & 0x00FFFFFFu) | kDisabledSelectedAlpha;
    }
    return Button::stateBkColor();
}

void Option::paintStatusImage(QPainter& painter)
{
    if (!selected_) {
        Button::paintStatusImage(painter);
        return;
    }
    if (hot_ && !selectedHotImage_.isEmpty()) {
        drawImage(painter, selectedHotImage_);
    } else if (!selectedImage_.isEmpty()) {
        drawImage(painter, selectedImage_);
    } else {
        // A selected option with no selected image falls back entirely on Button's images,
        // including its fore image.
        Button::paintStatusImage(painter);
        return;
    }
    drawImage(painter, !selectedForeImage_.isEmpty() ? selectedForeImage_ : foreImage());
}

uint32_t Option::stateTextColor() const
{
    const bool enabled = widget() == nullptr || widget()->isEnabled();
    // A disabled selected option follows Button's rule and shows the ordinary text colour.
    if (selected_ && selectedTextColor_ != 0 && enabled) return selectedTextColor_;
    return Button::stateTextColor();
}

// ---- CheckBox ----

bool CheckBox::setAttribute(const QString& name, const QString& value)
{
    // Refusing the group keeps a check box out of Option's one-selected rule, so every click
    // toggles it.
    if (name == u"group") return false;  // a check box stands alone
    return Option::setAttribute(name, value);
}

bool CheckBox::drawsBox() const
{
    // With either the normal or the selected image set, Option's image painting is used instead of
    // the box.
    return normalImage_.isEmpty() && selectedImage_.isEmpty();
}

void CheckBox::paintStatusImage(QPainter& painter)
{
    if (!drawsBox()) {
        Option::paintStatusImage(painter);
        return;
    }
    const int side = scaled(14);
    const QRect area = paintRect();
    // Every size goes through scaled, so the box grows with the skin scale. It sits 1 pixel in
    // from the left and is centred vertically.
    const QRectF box(area.left() + scaled(1), area.center().y() - side / 2.0, side, side);
    const QColor ink = toQColor(stateTextColor());
    painter.save();
    painter.setPen(QPen(ink, std::max(1, scaled(1))));
    // A checked box is filled with the text colour. The tick is then drawn in the background
    // colour, or a dark fallback when no background is set, so it shows against the fill.
    painter.setBrush(selected_ ? ink : QColor(Qt::transparent));
    painter.drawRoundedRect(box, side / 5.0, side / 5.0);
    if (selected_) {
        QPen mark(toQColor(bkColor() != 0 ? bkColor() : 0xFF1E1F24u), std::max(1.5, side / 7.0));
        mark.setCapStyle(Qt::RoundCap);
        painter.setPen(mark);
        // The tick's points are fractions of the side. For a 14-pixel box it runs from about (3.1,
        // 7.3) down to (5.9, 10.1) and up to (10.9, 4.2), measured from the box's corner.
        const QPointF points[] = {{box.left() + side * 0.22, box.top() + side * 0.52},
                                  {box.left() + side * 0.42, box.top() + side * 0.72},
                                  {box.left() + side * 0.78, box.top() + side * 0.30}};
        painter.drawPolyline(points, 3);
    }
    painter.restore();
}

void CheckBox::paintText(QPainter& painter)
{
    if (!drawsBox()) {
        Option::paintText(painter);
        return;
    }
    // The text starts 22 scaled pixels in, clear of the box, which ends at 15.
    drawText(painter, paintRect().adjusted(scaled(22), 0, 0, 0), text(), stateTextColor());
}

}  // namespace norvane::ui

/*
 * Implements the base skin control: it owns its widget, reads skin attributes from text, resolves
 * fonts and colours, paints itself in steps, runs timers, sends notifications and joins or leaves
 * a window. setAttribute parses each value and stores it, then calls one of three follow-ups:
 * invalidate repaints, refresh reapplies texts before repainting, and notifyGeometryChanged asks
 * the parent container or the window to lay out again. Sizes stay in skin pixels and are
 * multiplied by the window's dpi over 96 only when painting. attachTo walks the subtree to set the
 * window, run init once per control, refresh, and slot the control's widgets into the window's Tab
 * order; detach undoes the window link and stops timers.
 */
#include "ui/control.h"

#include "ui/container.h"
#include "ui/control_widget.h"
#include "ui/timer_set.h"
#include "ui/image_painter.h"
#include "ui/language_manager.h"
#include "ui/skin_resources.h"
#include "ui/window.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>
#include <vector>

namespace norvane::ui {
namespace {

// Pairs a cursor name as a skin writes it with the Qt shape it selects.
struct CursorName {
    const char16_t* name;
    Qt::CursorShape shape;
};

// Several names share one shape: "icon" gives the arrow, and "size" and "sizeall" both give the
// size-all cursor.
constexpr CursorName kCursors[] = {
    {u"arrow", Qt::ArrowCursor},        {u"ibeam", Qt::IBeamCursor},      {u"wait", Qt::WaitCursor},
    {u"cross", Qt::CrossCursor},        {u"uparrow", Qt::UpArrowCursor},  {u"size", Qt::SizeAllCursor},
    {u"icon", Qt::ArrowCursor},         {u"sizenwse", Qt::SizeFDiagCursor}, {u"sizenesw", Qt::SizeBDiagCursor},
    {u"sizewe", Qt::SizeHorCursor},     {u"sizens", Qt::SizeVerCursor},   {u"sizeall", Qt::SizeAllCursor},
    {u"no", Qt::ForbiddenCursor},       {u"hand", Qt::PointingHandCursor},
};

// Linear, case-sensitive search; an unknown name yields nullopt, which makes setAttribute reject
// the "cursor" value.
std::optional<Qt::CursorShape> cursorShape(const QString& name)
{
    for (const auto& cursor : kCursors) {
        if (name == QStringView(cursor.name)) return cursor.shape;
    }
    return std::nullopt;
}

// Writes target only when the value parses as an int of at least 0, so "-3" or "abc" leaves the
// field as it was and returns false, as setAttribute's contract requires.
bool setNonNegative(const QString& value, int& target)
{
    auto number = parseInt(value);
    if (!number || *number < 0) return false;
    target = *number;
    return true;
}

// Same contract for colours: target is untouched when parsing fails.
bool setColor(const QString& value, uint32_t& target)
{
    auto color = parseColor(value);
    if (!color) return false;
    target = *color;
    return true;
}

// An empty string counts as valid so a skin can clear an image.
bool isImageString(const QString& value)
{
    return value.isEmpty() || parseImageString(value).has_value();
}

// The widgets of a control that Tab stops at: its own, and the native editors inside it.
void appendTabStops(const Control& control, std::vector<QWidget*>& stops)
{
    QWidget* widget = control.widget();
    if (widget == nullptr) return;
    if (widget->focusPolicy() & Qt::TabFocus) stops.push_back(widget);
    // ControlWidget children belong to controls of their own, whose stops are collected when
    // forEach reaches them, so only other focusable children are added here.
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (dynamic_cast<ControlWidget*>(child) == nullptr && (child->focusPolicy() & Qt::TabFocus)) stops.push_back(child);
    }
}

// Qt puts a widget that moves into a window at the end of its Tab order; a control added to a
// window already built takes its place in the skin's order instead.
void placeInTabOrder(Control& added, Window& window)
{
    std::vector<QWidget*> stops;
    // Stops of the added control and all its descendants, parents first.
    added.forEach([&stops](Control& control) { appendTabStops(control, stops); });
    QWidget* windowWidget = window.widget();
    // Nothing to do without stops or a root, or while the control's widget is not yet inside the
    // window widget.
    if (stops.empty() || window.root() == nullptr || windowWidget == nullptr ||
        !windowWidget->isAncestorOf(added.widget())) {
        return;
    }
    // The last stop ahead of the control in the skin, or the window itself for the first one.
    QWidget* previous = windowWidget;
    bool reached = false;
    // Walks the whole tree in skin order; once the added control is met, reached stays true and it
    // and every later control are skipped. With root A (one stop), B (none) and added C, previous
    // ends as A's stop.
    window.root()->forEach([&](Control& control) {
        reached = reached || &control == &added;
        if (reached) return;
        std::vector<QWidget*> ahead;
        appendTabStops(control, ahead);
        if (!ahead.empty()) previous = ahead.back();
    });
    // Chains the stops: previous to the first, the first to the second, and so on, keeping their
    // order.
    for (QWidget* stop : stops) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

}  // namespace

// ---- Control ----

Control::Control() : widget_(new ControlWidget(this))
{
    // Stays hidden until updateWidgetVisibility shows it, which needs a parent widget.
    widget_->hide();
}

Control::~Control()
{
    // widget_ is a QPointer, so a widget Qt has already destroyed reads as null and is not deleted
    // twice; forgetControl runs before the delete.
    if (widget_ != nullptr) {
        widget_->forgetControl();
        delete widget_.data();
    }
}

bool Control::hasInterface(QStringView interfaceName) const
{
    // Base version matches the class name only, ignoring case; subclasses can answer to more
    // names.
    return className().compare(interfaceName, Qt::CaseInsensitive) == 0;
}

QWidget* Control::widget() const
{
    return widget_.data();
}

QString Control::text() const
{
    // textIsKey_ starts true, so raw text goes through LanguageManager unless a skin turns it off.
    return textIsKey_ ? LanguageManager::instance().resolve(rawText_) : rawText_;
}

void Control::setText(const QString& text)
{
    rawText_ = text;
    invalidate();
}

void Control::setTextIsKey(bool isKey)
{
    textIsKey_ = isKey;
    // refresh is virtual, so controls with native widgets can reapply the text resolved the new
    // way.
    refresh();
}

QString Control::toolTip() const
{
    // The tooltip is resolved as a language key whatever textIsKey_ says; an empty one skips the
    // lookup.
    return rawToolTip_.isEmpty() ? QString() : LanguageManager::instance().resolve(rawToolTip_);
}

void Control::setToolTip(const QString& toolTip)
{
    rawToolTip_ = toolTip;
    if (widget_ != nullptr) widget_->setToolTip(this->toolTip());
}

void Control::setVisible(bool visible)
{
    // Returning early spares the parent a relayout when nothing changes.
    if (visible_ == visible) return;
    visible_ = visible;
    updateWidgetVisibility();
    notifyGeometryChanged();
}

void Control::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (widget_ != nullptr) widget_->setEnabled(enabled);
    invalidate();
}

void Control::setMouseEnabled(bool enabled)
{
    mouseEnabled_ = enabled;
    // With the attribute set, clicks pass through the widget to what lies beneath.
    if (widget_ != nullptr) widget_->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    updateFocusPolicy();
}

void Control::setTabFocus(bool takesFocus)
{
    tabFocus_ = takesFocus;
    updateFocusPolicy();
}

void Control::updateFocusPolicy()
{
    // Tab focus needs both flags; otherwise NoFocus, and never click focus.
    if (widget_ != nullptr) widget_->setFocusPolicy(tabFocus_ && mouseEnabled_ ? Qt::TabFocus : Qt::NoFocus);
}

bool Control::showsKeyboardFocus() const
{
    return widget_ != nullptr && widget_->showsKeyboardFocus();
}

void Control::setFixedWidth(int width)
{
    // Negative widths clamp to 0, which means taking the space the layout gives.
    fixedWidth_ = std::max(0, width);
    notifyGeometryChanged();
}

void Control::setFixedHeight(int height)
{
    fixedHeight_ = std::max(0, height);
    notifyGeometryChanged();
}

void Control::setFloatPosition(const QRect& position)
{
    // Giving a position always makes the control float; only the "float" attribute clears it.
    float_ = true;
    floatPos_ = position;
    notifyGeometryChanged();
}

void Control::setPadding(const QMargins& padding)
{
    padding_ = padding;
    notifyGeometryChanged();
}

void Control::setBkColor(uint32_t argb)
{
    bkColor_ = argb;
    invalidate();
}

void Control::setBkImage(const QString& image)
{
    bkImage_ = image;
    invalidate();
}

void Control::setForeImage(const QString& image)
{
    foreImage_ = image;
    invalidate();
}

void Control::setTextColor(uint32_t argb)
{
    textColor_ = argb;
    refresh();
}

// Each branch validates its value before writing, so a false return leaves the control unchanged;
// "name", "text", "tooltip", "userdata" and "virtualwnd" accept any text.
bool Control::setAttribute(const QString& name, const QString& value)
{
    if (name == u"name") {
        setName(value);
    } else if (name == u"text") {
        setText(value);
    } else if (name == u"tooltip") {
        setToolTip(value);
    } else if (name == u"userdata") {
        setUserData(value);
    } else if (name == u"tag") {
        auto tag = parseInt(value);
        if (!tag) return false;
        setTag(*tag);
    } else if (name == u"visible") {
        auto visible = parseBool(value);
        if (!visible) return false;
        setVisible(*visible);
    } else if (name == u"enabled") {
        auto enabled = parseBool(value);
        if (!enabled) return false;
        setEnabled(*enabled);
    } else if (name == u"mouse") {
        auto enabled = parseBool(value);
        if (!enabled) return false;
        setMouseEnabled(*enabled);
    } else if (name == u"menu") {
        auto menu = parseBool(value);
        if (!menu) return false;
        // Only stored; handleEvent reads it when a context menu event arrives.
        contextMenu_ = *menu;
    } else if (name == u"float") {
        auto isFloat = parseBool(value);
        if (!isFloat) return false;
        // floatPos_ keeps whatever position it had before.
        float_ = *isFloat;
        notifyGeometryChanged();
    } else if (name == u"pos") {
        auto position = parseEdgeRect(value);
        // A negative size rejects the whole value; a zero width or height keeps the current fixed
        // size on that axis.
        if (!position || position->width() < 0 || position->height() < 0) return false;
        if (position->width() > 0) fixedWidth_ = position->width();
        if (position->height() > 0) fixedHeight_ = position->height();
        setFloatPosition(*position);
    } else if (name == u"width") {
        // Written straight into the field because setNonNegative already rejects negatives.
        if (!setNonNegative(value, fixedWidth_)) return false;
        notifyGeometryChanged();
    } else if (name == u"height") {
        if (!setNonNegative(value, fixedHeight_)) return false;
        notifyGeometryChanged();
    } else if (name == u"minwidth") {
        if (!setNonNegative(value, minWidth_)) return false;
        notifyGeometryChanged();
    } else if (name == u"minheight") {
        if (!setNonNegative(value, minHeight_)) return false;
        notifyGeometryChanged();
    } else if (name == u"maxwidth") {
        if (!setNonNegative(value, maxWidth_)) return false;
        notifyGeometryChanged();
    } else if (name == u"maxheight") {
        if (!setNonNegative(value, maxHeight_)) return false;
        notifyGeometryChanged();
    } else if (name == u"padding") {
        auto padding = parseMargins(value);
        if (!padding) return false;
        setPadding(*padding);
    } else if (name == u"bkcolor") {
        if (!setColor(value, bkColor_)) return false;
        invalidate();
    } else if (name == u"bordercolor") {
        if (!setColor(value, borderColor_)) return false;
        invalidate();
    } else if (name == u"bordersize") {
        if (!setNonNegative(value, borderSize_)) return false;
        invalidate();
    } else if (name == u"borderround") {
        // Only the first comma-separated number counts, so "6,4" sets 6; the value is a diameter
        // that cornerRadius halves.
        const QString first = value.section(u',', 0, 0);
        if (!setNonNegative(first, borderRound_)) return false;
        invalidate();
    } else if (name == u"bkimage") {
        if (!isImageString(value)) return false;
        setBkImage(value);
    } else if (name == u"foreimage") {
        if (!isImageString(value)) return false;
        setForeImage(value);
    } else if (name == u"font") {
        auto id = parseInt(value);
        if (!id) return false;
        fontId_ = *id;
        refresh();
    } else if (name == u"fontsize") {
        auto size = parseInt(value);
        // Zero is refused because fontSize_ 0 means the size comes from the font.
        if (!size || *size <= 0) return false;
        fontSize_ = *size;
        refresh();
    } else if (name == u"bold") {
        auto bold = parseBool(value);
        if (!bold) return false;
        // Stored as 0 or 1; the default -1 leaves boldness to the chosen font.
        bold_ = *bold ? 1 : 0;
        refresh();
    } else if (name == u"textcolor") {
        if (!setColor(value, textColor_)) return false;
        refresh();
    } else if (name == u"disabledtextcolor") {
        if (!setColor(value, disabledTextColor_)) return false;
        refresh();
    } else if (name == u"align" || name == u"valign") {
        auto alignment = parseAlignment(value, textAlignment_);
        if (!alignment) return false;
        textAlignment_ = *alignment;
        refresh();
    } else if (name == u"textpadding") {
        auto padding = parseMargins(value);
        if (!padding) return false;
        textPadding_ = *padding;
        refresh();
        // Relayout as well as refresh; for a plain control layoutChildren does nothing, so this
        // only repaints.
        relayout();
    } else if (name == u"wordbreak") {
        auto wordBreak = parseBool(value);
        if (!wordBreak) return false;
        wordBreak_ = *wordBreak;
        invalidate();
    } else if (name == u"endellipsis") {
        auto ellipsis = parseBool(value);
        if (!ellipsis) return false;
        endEllipsis_ = *ellipsis;
        invalidate();
    } else if (name == u"textiskey") {
        auto isKey = parseBool(value);
        if (!isKey) return false;
        setTextIsKey(*isKey);
    } else if (name == u"cursor") {
        auto shape = cursorShape(value);
        if (!shape) return false;
        // The name is kept in cursor_, and the widget gets the matching shape.
        cursor_ = value;
        if (widget_ != nullptr) widget_->setCursor(*shape);
    } else if (name == u"virtualwnd") {
        virtualWindow_ = value;
    } else if (name == u"style") {
        // The style's own result is returned; "style" is itself an attribute, so styles can name
        // other styles.
        return applyStyle(value);
    } else {
        return false;
    }
    return true;
}

void Control::listImages(QStringList& images) const
{
    if (!bkImage_.isEmpty()) images.append(bkImage_);
    if (!foreImage_.isEmpty()) images.append(foreImage_);
}

bool Control::applyStyle(const QString& styleName)
{
    // The window's own styles take priority; shared styles are the fallback.
    const AttributeList* attributes = window_ != nullptr ? window_->style(styleName) : nullptr;
    if (attributes == nullptr) attributes = SkinResources::instance().sharedStyle(styleName);
    if (attributes == nullptr) return false;
    // Each attribute's result is ignored, so one bad value does not stop the rest.
    for (const auto& [name, value] : *attributes) setAttribute(name, value);
    return true;
}

QRect Control::rectInWindow() const
{
    if (widget_ == nullptr) return {};
    // Maps the widget's origin into its top-level widget's coordinates.
    return QRect(widget_->mapTo(widget_->window(), QPoint(0, 0)), widget_->size());
}

void Control::setTimer(int id, int periodMs)
{
    if (widget_ == nullptr) return;
    // The TimerSet is made on the first call only and routes every tick to the virtual onTimer;
    // without a widget no timer starts.
    if (!timers_) timers_ = std::make_unique<TimerSet>(widget_.data(), [this](int timerId) { onTimer(timerId); });
    timers_->start(id, periodMs);
}

void Control::killTimer(int id)
{
    if (timers_) timers_->stop(id);
}

void Control::killAllTimers()
{
    if (timers_) timers_->stopAll();
}

void Control::onTimer(int id)
{
    sendNotify(QStringLiteral("timer"), id, 0);
}

void Control::sendNotify(const QString& type, intptr_t wParam, intptr_t lParam)
{
    // Outside a window the notification is dropped.
    if (window_ == nullptr) return;
    window_->dispatchNotify(Notification{type, this, wParam, lParam});
}

Control* Control::findControl(const QString& name)
{
    // Depth-first and parent first; children are searched by index, so the first match in that
    // order wins.
    if (name_ == name) return this;
    for (int i = 0; i < childCount(); ++i) {
        if (Control* found = childAt(i)->findControl(name)) return found;
    }
    return nullptr;
}

void Control::forEach(const std::function<void(Control&)>& visit)
{
    visit(*this);
    for (int i = 0; i < childCount(); ++i) childAt(i)->forEach(visit);
}

QString Control::virtualWindow() const
{
    // Walks up through parent_; the first non-empty name wins.
    for (const Control* control = this; control != nullptr; control = control->parent_) {
        if (!control->virtualWindow_.isEmpty()) return control->virtualWindow_;
    }
    return {};
}

void Control::invalidate()
{
    if (widget_ != nullptr) widget_->update();
}

void Control::relayout()
{
    layoutChildren();
    invalidate();
}

double Control::scale() const
{
    // Without a window the global dpi is used. At 144 dpi the scale is 1.5, so scaled(10) is 15
    // and scaled(3) is lround(4.5), which is 5.
    const int dpi = window_ != nullptr ? window_->dpi() : Window::globalDpi();
    return dpi / 96.0;
}

int Control::scaled(int skinPixels) const
{
    return static_cast<int>(std::lround(skinPixels * scale()));
}

QFont Control::font() const
{
    // Precedence runs global default, then the window default, then the window's font for fontId_
    // (when 0 or more). An empty family falls back to the global one, and fontsize and bold
    // override last. With fontsize 16 at 120 dpi, the pixel size is lround(20), which is 20.
    const FontSpec& global = LanguageManager::instance().defaultFont();
    FontSpec wanted = global;
    if (window_ != nullptr) {
        if (auto windowDefault = window_->defaultFont()) wanted = *windowDefault;
        if (fontId_ >= 0) {
            if (auto chosen = window_->fontSpec(fontId_)) wanted = *chosen;
        }
    }
    if (wanted.family.isEmpty()) wanted.family = global.family;
    if (fontSize_ > 0) wanted.size = fontSize_;
    if (bold_ >= 0) wanted.bold = bold_ == 1;

    QFont font;
    if (!wanted.family.isEmpty()) font.setFamily(wanted.family);
    // At least 1 pixel, even for tiny scaled sizes.
    font.setPixelSize(std::max(1, scaled(wanted.size)));
    font.setBold(wanted.bold);
    font.setUnderline(wanted.underline);
    font.setItalic(wanted.italic);
    return font;
}

void Control::refresh()
{
    if (widget_ == nullptr) return;
    // The tooltip is resolved again here, so a language change shows up after refresh.
    widget_->setToolTip(toolTip());
    invalidate();
}

void Control::handleEvent(ControlEvent& event)
{
    // Only when the "menu" attribute is on; it sends global coordinates and accepts the event so
    // the parent does not see it.
    if (event.type == ControlEvent::Type::ContextMenu && contextMenu_) {
        sendNotify(QStringLiteral("menu"), event.globalPos.x(), event.globalPos.y());
        event.accepted = true;
    }
}

void Control::paint(QPainter& painter)
{
    // Later steps paint over earlier ones, so the border always ends on top.
    paintBkColor(painter);
    paintBkImage(painter);
    paintStatusImage(painter);
    paintText(painter);
    paintBorder(painter);
}

void Control::paintBkColor(QPainter& painter)
{
    fillBackground(painter, bkColor_);
}

void Control::paintBkImage(QPainter& painter)
{
    if (bkImage_.isEmpty()) return;
    // Rounded corners cut the image as they cut the background colour.
    painter.save();
    clipToShape(painter);
    drawImage(painter, bkImage_);
    painter.restore();
}

void Control::paintStatusImage(QPainter& painter)
{
    // The fore image is not clipped to the rounded corners.
    drawImage(painter, foreImage_);
}

// The base control draws no text; subclasses call drawText from here.
void Control::paintText(QPainter&) {}

void Control::paintBorder(QPainter& painter)
{
    // No border without a size or with a fully transparent colour.
    if (borderSize_ <= 0 || qAlpha(borderColor_) == 0) return;
    const int width = std::max(1, scaled(borderSize_));
    QPen pen(toQColor(borderColor_), width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the pen width keeps the stroke inside the widget; a 3-pixel pen insets 1.5
    // on each side.
    const QRectF rect = QRectF(paintRect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0);
    if (borderRound_ > 0) {
        painter.drawRoundedRect(rect, cornerRadius(), cornerRadius());
    } else {
        painter.drawRect(rect);
    }
}

QRect Control::paintRect() const
{
    return widget_ != nullptr ? widget_->rect() : QRect();
}

void Control::fillBackground(QPainter& painter, uint32_t argb)
{
    // A colour with zero alpha paints nothing.
    if (qAlpha(argb) == 0) return;
    if (borderRound_ > 0) {
        QPainterPath path;
        const double radius = cornerRadius();
        path.addRoundedRect(QRectF(paintRect()), radius, radius);
        painter.fillPath(path, toQColor(argb));
    } else {
        painter.fillRect(paintRect(), toQColor(argb));
    }
}

double Control::cornerRadius() const
{
    // borderRound_ is a diameter in skin pixels: 12 at 144 dpi scales to 18, giving a radius of 9.
    return scaled(borderRound_) / 2.0;
}

void Control::clipToShape(QPainter& painter)
{
    if (borderRound_ <= 0) return;
    QPainterPath path;
    const double radius = cornerRadius();
    path.addRoundedRect(QRectF(paintRect()), radius, radius);
    // IntersectClip narrows any clip already set rather than replacing it.
    painter.setClipPath(path, Qt::IntersectClip);
}

bool Control::drawImage(QPainter& painter, const QString& image, const QRect& target)
{
    // An empty image string draws nothing and returns false.
    if (image.isEmpty()) return false;
    return drawImageString(painter, target, image, scale());
}

void Control::drawText(QPainter& painter, const QRect& rect, const QString& text, uint32_t color)
{
    if (text.isEmpty()) return;
    // Each edge of the text padding is scaled on its own.
    const QRect area = rect.marginsRemoved(QMargins(scaled(textPadding_.left()), scaled(textPadding_.top()),
                                                    scaled(textPadding_.right()), scaled(textPadding_.bottom())));
    painter.setFont(font());
    painter.setPen(toQColor(color));
    int flags = static_cast<int>(textAlignment_);
    QString shown = text;
    // Word wrap takes precedence; the ellipsis applies only to unwrapped text, cut to the padded
    // width.
    if (wordBreak_) {
        flags |= Qt::TextWordWrap;
    } else if (endEllipsis_) {
        shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, area.width());
    }
    painter.drawText(area, flags, shown);
}

uint32_t Control::effectiveTextColor() const
{
    // QWidget::isEnabled is also false under a disabled ancestor; a control with no widget counts
    // as enabled.
    return textColorWhen(widget_ == nullptr || widget_->isEnabled());
}

uint32_t Control::textColorWhen(bool enabled) const
{
    if (!enabled) {
        // 0 means unset for both colours: the window's default is used, or a fixed colour outside
        // a window.
        if (disabledTextColor_ != 0) return disabledTextColor_;
        return window_ != nullptr ? window_->defaultDisabledTextColor() : 0xFFA7A6AAu;
    }
    if (textColor_ != 0) return textColor_;
    return window_ != nullptr ? window_->defaultTextColor() : 0xFF000000u;
}

void Control::attachTo(Window* window, Container* parent)
{
    // Only this control's parent changes; descendants keep theirs.
    parent_ = parent;
    forEach([window](Control& control) {
        control.window_ = window;
        // init runs once, on the first attach to a real window; refresh runs on every attach.
        if (window != nullptr && !control.initialised_) {
            control.initialised_ = true;
            control.init();
        }
        control.refresh();
    });
    // A control attached without a parent is not placed in the Tab order here.
    if (window != nullptr && parent != nullptr) placeInTabOrder(*this, *window);
}

void Control::detach()
{
    // Stopping timers keeps "timer" notifications from going out after the window link is gone;
    // initialised_ stays set.
    forEach([](Control& control) {
        control.killAllTimers();
        control.window_ = nullptr;
    });
    parent_ = nullptr;
}

void Control::updateWidgetVisibility()
{
    if (widget_ == nullptr || widget_->parentWidget() == nullptr) return;
    // Shown only when the control's own flag is on and no parent hides it, and only once the
    // widget has a parent widget.
    widget_->setVisible(visible_ && !hiddenByParent_);
}

void Control::setHiddenByParent(bool hidden)
{
    hiddenByParent_ = hidden;
    updateWidgetVisibility();
}

void Control::notifyGeometryChanged()
{
    // A control that is neither in a container nor the window's root asks for no relayout.
    if (parent_ != nullptr) {
        parent_->relayout();
    } else if (window_ != nullptr && window_->root() == this) {
        window_->relayout();
    }
}

}  // namespace norvane::ui

/*
 * Owns child controls through unique_ptrs and places their widgets inside the container's widget.
 * attachChild and detachChild reparent widgets, link each child to this container and window, and
 * call the childAdded/childRemoved hooks. The public add and remove methods then call relayout
 * once. layoutChildren computes the inner area and asks the virtual arrangeChildren how much
 * height the children need. With vertical scrolling on, it may narrow the area for a scroll bar
 * and arrange again at the bar's offset, then places floating children apart from the flow.
 * VerticalLayout and HorizontalLayout override arrangeChildren to stack children, and TabLayout
 * uses the hooks to show a single page.
 */
#include "ui/container.h"

#include "ui/control_widget.h"
#include "ui/skin_builder.h"
#include "ui/window.h"

#include <QObject>
#include <QScrollBar>

#include <algorithm>

namespace norvane::ui {
namespace {

// Keeps a removed control alive until the event loop runs again, so that the control may be
// removed from inside its own notification.
class DeferredControlDeletion : public QObject {
public:
    // Owns the control only so that deleteLater on this holder destroys it too.
    explicit DeferredControlDeletion(std::unique_ptr<Control> control) : control_(std::move(control)) {}

private:
    std::unique_ptr<Control> control_;
};

// Scroll bar width and the scroll distance of one wheel notch, in skin pixels that go through
// scaled().
constexpr int kScrollBarWidth = 8;
constexpr int kWheelStep = 40;

QMargins scaledMargins(const Control& control, const QMargins& margins)
{
    return QMargins(control.scaled(margins.left()), control.scaled(margins.top()), control.scaled(margins.right()),
                    control.scaled(margins.bottom()));
}

}  // namespace

Container::Container() = default;

Container::~Container()
{
    children_.clear();
}

Control* Container::childAt(int index) const
{
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int Container::indexOf(const Control* child) const
{
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

Control* Container::add(std::unique_ptr<Control> child)
{
    return insert(childCount(), std::move(child));
}

Control* Container::insert(int index, std::unique_ptr<Control> child)
{
    // relayout runs only when something was added; a null child changes nothing.
    Control* raw = attachChild(index, std::move(child));
    if (raw != nullptr) relayout();
    return raw;
}

void Container::addAll(std::vector<std::unique_ptr<Control>> children)
{
    // attachChild does no layout, so the whole batch is laid out once at the end; null entries are
    // skipped.
    for (auto& child : children) attachChild(childCount(), std::move(child));
    relayout();
}

bool Container::remove(Control* child)
{
    if (!detachChild(child)) return false;
    relayout();
    return true;
}

void Container::removeAll()
{
    while (!children_.empty()) detachChild(children_.back().get());
    relayout();
}

Control* Container::attachChild(int index, std::unique_ptr<Control> child)
{
    if (!child) return nullptr;
    // An out-of-range index never fails: -5 becomes 0, and anything past the end appends.
    index = std::clamp(index, 0, childCount());
    Control* raw = child.get();
    children_.insert(children_.begin() + index, std::move(child));
    if (raw->widget() != nullptr) raw->widget()->setParent(widget());
    raw->parent_ = this;
    // parent_ is set before updateWidgetVisibility and attachTo run, so both see the child linked
    // to this container.
    raw->updateWidgetVisibility();
    raw->attachTo(window(), this);
    // A newly parented widget stacks above its siblings, so the scroll bar is raised again to stay
    // on top.
    if (scrollBar_ != nullptr) scrollBar_->raise();
    childAdded(raw);
    return raw;
}

bool Container::detachChild(Control* child)
{
    const int index = indexOf(child);
    if (index < 0) return false;
    // Ownership is moved out before erase, so the control outlives its removal from children_.
    std::unique_ptr<Control> removed = std::move(children_[static_cast<size_t>(index)]);
    children_.erase(children_.begin() + index);
    // Runs after erase with the old index, so childCount() already excludes the child.
    childRemoved(removed.get(), index);
    removed->detach();
    // Hidden now because deletion waits for the event loop; otherwise the widget would stay on
    // screen until then.
    if (removed->widget() != nullptr) removed->widget()->hide();
    // deleteLater destroys the holder, and with it the control, only once control returns to the
    // event loop, so code still running inside the control's notification is not left on a deleted
    // object.
    auto* holder = new DeferredControlDeletion(std::move(removed));
    holder->deleteLater();
    return true;
}

SkinResult Container::addFromSkin(const QString& skin)
{
    SkinBuilder builder(window());
    std::vector<std::unique_ptr<Control>> controls;
    // All controls are built first; on failure nothing is added and the container is unchanged.
    SkinResult result = builder.buildControls(skin, controls);
    if (!result.ok()) {
        logSkinResult(result);
        return result;
    }
    // Each add lays out again, unlike addAll.
    for (auto& control : controls) add(std::move(control));
    return result;
}

void Container::setInset(const QMargins& inset)
{
    inset_ = inset;
    relayout();
}

void Container::setChildPadding(int padding)
{
    childPadding_ = std::max(0, padding);
    relayout();
}

void Container::setVerticalScroll(bool enabled)
{
    verticalScroll_ = enabled;
    // The bar is created once, only when a widget exists to parent it, and starts hidden;
    // layoutChildren decides whether it shows.
    if (enabled && scrollBar_ == nullptr && widget() != nullptr) {
        scrollBar_ = new QScrollBar(Qt::Vertical, widget());
        scrollBar_->hide();
        scrollBar_->setStyleSheet(QStringLiteral(
            "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
            "QScrollBar::handle:vertical { background: rgba(160,160,170,140); border-radius: 3px; min-height: 20px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
        // A new value re-arranges the children at that offset; values set during layoutChildren
        // re-enter here and are stopped by layingOut_.
        QObject::connect(scrollBar_, &QScrollBar::valueChanged, widget(), [this] { layoutChildren(); });
    }
    relayout();
}

int Container::scrollPosition() const
{
    return scrollBar_ != nullptr && scrollBar_->isVisible() ? scrollBar_->value() : 0;
}

void Container::setScrollPosition(int position)
{
    // QScrollBar clamps the value to its range, and valueChanged lays the children out again.
    if (scrollBar_ != nullptr) scrollBar_->setValue(position);
}

void Container::scrollToChild(const Control* child)
{
    if (scrollBar_ == nullptr || !scrollBar_->isVisible() || child == nullptr || child->widget() == nullptr) return;
    const QRect area = innerRect();
    const QRect place = child->widget()->geometry();
    // Child geometry is in this widget's coordinates and already shifted by the scroll, so the
    // overhang is the amount to scroll. Example: inner top 10 and child top -30 lower the value by
    // 40.
    if (place.top() < area.top()) {
        scrollBar_->setValue(scrollBar_->value() - (area.top() - place.top()));
    } else if (place.bottom() > area.bottom()) {
        scrollBar_->setValue(scrollBar_->value() + (place.bottom() - area.bottom()));
    }
}

bool Container::setAttribute(const QString& name, const QString& value)
{
    if (name == u"inset") {
        auto inset = parseMargins(value);
        if (!inset) return false;
        setInset(*inset);
    } else if (name == u"childpadding") {
        auto padding = parseInt(value);
        // Negative values are rejected here, while setChildPadding raises them to 0.
        if (!padding || *padding < 0) return false;
        setChildPadding(*padding);
    } else if (name == u"vscrollbar") {
        auto enabled = parseBool(value);
        if (!enabled) return false;
        setVerticalScroll(*enabled);
    } else {
        return Control::setAttribute(name, value);
    }
    return true;
}

void Container::handleEvent(ControlEvent& event)
{
    if (event.type == ControlEvent::Type::Wheel && scrollBar_ != nullptr && scrollBar_->isVisible()) {
        // A delta of 240 gives 2 steps and scrolls up by 2 * scaled(40); a delta of 60 divides to
        // 0, so it does not scroll but is still accepted.
        const int steps = event.wheelDelta / 120;
        scrollBar_->setValue(scrollBar_->value() - steps * scaled(kWheelStep));
        event.accepted = true;
        return;
    }
    Control::handleEvent(event);
}

QRect Container::innerRect() const
{
    return paintRect().marginsRemoved(scaledMargins(*this, inset_));
}

void Container::layoutChildren()
{
    // Guards against re-entry: setRange and setValue on the scroll bar can emit valueChanged,
    // which calls layoutChildren.
    if (layingOut_ || widget() == nullptr) return;
    layingOut_ = true;
    QRect area = innerRect();
    if (verticalScroll_ && scrollBar_ != nullptr) {
        // The first pass, at full width, only measures whether a scroll bar is needed; an area of
        // zero height never gets one.
        const int needed = arrangeChildren(area, 0);
        if (needed > area.height() && area.height() > 0) {
            const int barWidth = scaled(kScrollBarWidth);
            area.setRight(area.right() - barWidth);
            // Narrowing for the bar can change the needed height, so it is measured again.
            // Example: 500 needed in a 300-high area gives a range of 0..200 and a page step of
            // 300.
            const int neededNarrow = arrangeChildren(area, 0);
            scrollBar_->setRange(0, std::max(0, neededNarrow - area.height()));
            scrollBar_->setPageStep(area.height());
            scrollBar_->setSingleStep(scaled(kWheelStep));
            // right() is inclusive, so adding 1 puts the bar's right edge on the control's right
            // edge.
            scrollBar_->setGeometry(paintRect().right() - barWidth + 1, area.top(), barWidth, area.height());
            scrollBar_->show();
            scrollBar_->raise();
            // The final pass places the children at the current scroll value.
            arrangeChildren(area, scrollBar_->value());
        } else {
            scrollBar_->hide();
            scrollBar_->setValue(0);
        }
    } else {
        arrangeChildren(area, 0);
    }
    // Floating children are placed after the flow and ignore inset and scrolling.
    placeFloatingChildren();
    layingOut_ = false;
}

int Container::arrangeChildren(const QRect& area, int scrollOffset)
{
    int needed = 0;
    for (const auto& child : children_) {
        if (!child->isVisible() || child->isFloat()) continue;
        const QMargins pad = scaledMargins(*this, child->padding());
        // Without a fixed size a child fills the area minus its padding, so children overlap;
        // needed is the tallest child including its padding.
        const int width = child->fixedWidth() > 0 ? scaled(child->fixedWidth()) : area.width() - pad.left() - pad.right();
        const int height =
            child->fixedHeight() > 0 ? scaled(child->fixedHeight()) : area.height() - pad.top() - pad.bottom();
        placeChild(child.get(), QRect(area.left() + pad.left(), area.top() + pad.top() - scrollOffset, width, height));
        needed = std::max(needed, pad.top() + height + pad.bottom());
    }
    return needed;
}

void Container::placeChild(Control* child, QRect place)
{
    // The maximum is applied after the minimum, so it wins when the two conflict.
    if (child->minWidth() > 0) place.setWidth(std::max(place.width(), scaled(child->minWidth())));
    if (child->maxWidth() > 0) place.setWidth(std::min(place.width(), scaled(child->maxWidth())));
    if (child->minHeight() > 0) place.setHeight(std::max(place.height(), scaled(child->minHeight())));
    if (child->maxHeight() > 0) place.setHeight(std::min(place.height(), scaled(child->maxHeight())));
    // Padding can make the size negative; it is clamped to 0 before setGeometry.
    place.setWidth(std::max(0, place.width()));
    place.setHeight(std::max(0, place.height()));
    QWidget* childWidget = child->widget();
    if (childWidget == nullptr) return;
    const bool resized = childWidget->size() != place.size();
    childWidget->setGeometry(place);
    // A widget that is not shown gets its resize event only when it shows; lay it out now so that
    // places are right before the window first appears (and for screenshots of hidden windows).
    if (resized && !childWidget->isVisible()) child->layoutChildren();
}

void Container::placeFloatingChildren()
{
    for (const auto& child : children_) {
        if (!child->isFloat()) continue;
        const QRect position = child->floatPosition();
        // A float size of 0 falls back to the fixed size; with neither, that side is 0. Positions
        // are scaled skin pixels from the widget's origin.
        const int width = scaled(position.width() > 0 ? position.width() : child->fixedWidth());
        const int height = scaled(position.height() > 0 ? position.height() : child->fixedHeight());
        placeChild(child.get(), QRect(scaled(position.left()), scaled(position.top()), width, height));
    }
}

// ---- VerticalLayout ----

bool VerticalLayout::setAttribute(const QString& name, const QString& value)
{
    if (name == u"childalign") {
        auto alignment = parseAlignment(value, childAlign_);
        if (!alignment) return false;
        // Only horizontal bits are kept, since order fixes placement down the column.
        childAlign_ = *alignment & Qt::AlignHorizontal_Mask;
        relayout();
        return true;
    }
    return Container::setAttribute(name, value);
}

int VerticalLayout::arrangeChildren(const QRect& area, int scrollOffset)
{
    std::vector<Control*> items;
    for (const auto& child : children_) {
        if (child->isVisible() && !child->isFloat()) items.push_back(child.get());
    }
    if (items.empty()) return 0;
    const int gap = scaled(childPadding());
    // The gaps between children, every padding and each fixed height are reserved first; flex
    // children share the rest.
    int fixedTotal = gap * static_cast<int>(items.size() - 1);
    int flexCount = 0;
    for (Control* child : items) {
        fixedTotal += scaled(child->padding().top()) + scaled(child->padding().bottom());
        if (child->fixedHeight() > 0) {
            fixedTotal += scaled(child->fixedHeight());
        } else {
            ++flexCount;
        }
    }
    // Example at scale 1: height 301, gap 4, children fixed 40, flex, flex, no padding. fixedTotal
    // = 8 + 40 = 48, remaining 253, flexEach 126; the first flex child gets 126 and the last 253 -
    // 126 = 127, so rounding leftovers go to the last.
    const int remaining = std::max(0, area.height() - fixedTotal);
    const int flexEach = flexCount > 0 ? remaining / flexCount : 0;
    int flexLeft = flexCount;
    // Flex heights are added after min and max clamping, so needed can exceed the area when
    // minimum heights push past it, which brings up the scroll bar.
    int needed = fixedTotal;
    int y = area.top() - scrollOffset;
    for (Control* child : items) {
        const QMargins pad = scaledMargins(*this, child->padding());
        y += pad.top();
        int height = 0;
        if (child->fixedHeight() > 0) {
            height = scaled(child->fixedHeight());
        } else {
            height = --flexLeft == 0 ? remaining - flexEach * (flexCount - 1) : flexEach;
            if (child->minHeight() > 0) height = std::max(height, scaled(child->minHeight()));
            if (child->maxHeight() > 0) height = std::min(height, scaled(child->maxHeight()));
            needed += height;
        }
        const int available = area.width() - pad.left() - pad.right();
        int width = child->fixedWidth() > 0 ? scaled(child->fixedWidth()) : available;
        if (child->minWidth() > 0) width = std::max(width, scaled(child->minWidth()));
        if (child->maxWidth() > 0) width = std::min(width, scaled(child->maxWidth()));
        int x = area.left() + pad.left();
        // Centring and right alignment shift within the padded width; with AlignLeft x stays at
        // the padded left edge.
        if (childAlign_ & Qt::AlignHCenter) x += (available - width) / 2;
        if (childAlign_ & Qt::AlignRight) x += available - width;
        placeChild(child, QRect(x, y, width, height));
        y += height + pad.bottom() + gap;
    }
    return needed;
}

// ---- HorizontalLayout ----

bool HorizontalLayout::setAttribute(const QString& name, const QString& value)
{
    if (name == u"childvalign" || name == u"childalign") {
        auto alignment = parseAlignment(value, childAlign_);
        if (!alignment) return false;
        // Only vertical bits are kept, since order fixes placement along the row.
        childAlign_ = *alignment & Qt::AlignVertical_Mask;
        relayout();
        return true;
    }
    return Container::setAttribute(name, value);
}

int HorizontalLayout::arrangeChildren(const QRect& area, int scrollOffset)
{
    std::vector<Control*> items;
    for (const auto& child : children_) {
        if (child->isVisible() && !child->isFloat()) items.push_back(child.get());
    }
    if (items.empty()) return 0;
    const int gap = scaled(childPadding());
    int fixedTotal = gap * static_cast<int>(items.size() - 1);
    int flexCount = 0;
    for (Control* child : items) {
        fixedTotal += scaled(child->padding().left()) + scaled(child->padding().right());
        if (child->fixedWidth() > 0) {
            fixedTotal += scaled(child->fixedWidth());
        } else {
            ++flexCount;
        }
    }
    const int remaining = std::max(0, area.width() - fixedTotal);
    // Widths are shared as in VerticalLayout: the last flex child takes the rounding remainder.
    const int flexEach = flexCount > 0 ? remaining / flexCount : 0;
    int flexLeft = flexCount;
    // needed is the tallest child with its padding, since the vertical scroll bar measures height.
    int needed = 0;
    int x = area.left();
    for (Control* child : items) {
        const QMargins pad = scaledMargins(*this, child->padding());
        x += pad.left();
        int width = 0;
        if (child->fixedWidth() > 0) {
            width = scaled(child->fixedWidth());
        } else {
            width = --flexLeft == 0 ? remaining - flexEach * (flexCount - 1) : flexEach;
            if (child->minWidth() > 0) width = std::max(width, scaled(child->minWidth()));
            if (child->maxWidth() > 0) width = std::min(width, scaled(child->maxWidth()));
        }
        const int available = area.height() - pad.top() - pad.bottom();
        int height = child->fixedHeight() > 0 ? scaled(child->fixedHeight()) : available;
        if (child->minHeight() > 0) height = std::max(height, scaled(child->minHeight()));
        if (child->maxHeight() > 0) height = std::min(height, scaled(child->maxHeight()));
        // Only y follows the scroll offset; x is never shifted.
        int y = area.top() + pad.top() - scrollOffset;
        if (childAlign_ & Qt::AlignVCenter) y += (available - height) / 2;
        if (childAlign_ & Qt::AlignBottom) y += available - height;
        placeChild(child, QRect(x, y, width, height));
        x += width + pad.right() + gap;
        needed = std::max(needed, pad.top() + height + pad.bottom());
    }
    return needed;
}

// ---- TabLayout ----

bool TabLayout::selectItem(int index)
{
    if (index < 0 || index >= childCount()) return false;
    current_ = index;
    showCurrent();
    return true;
}

bool TabLayout::selectItem(const Control* page)
{
    // A page that is not a child gives -1, which selectItem rejects.
    return selectItem(indexOf(page));
}

bool TabLayout::setAttribute(const QString& name, const QString& value)
{
    if (name == u"selectedid") {
        auto index = parseInt(value);
        if (!index || *index < 0) return false;
        // The index is not checked against childCount(); each later childAdded calls showCurrent,
        // so the page at that index shows once it is added.
        current_ = *index;
        showCurrent();
        return true;
    }
    return Container::setAttribute(name, value);
}

void TabLayout::childAdded(Control*)
{
    // A new page is hidden unless it lands at the current index.
    showCurrent();
}

void TabLayout::childRemoved(Control*, int index)
{
    // Removing an earlier page keeps the same page shown: current 2, remove 0 gives 1. Removing
    // the current page keeps the index, so the next page shows; removing the last page moves back
    // one, and an empty layout resets to 0.
    if (index < current_) --current_;
    current_ = std::clamp(current_, 0, std::max(0, childCount() - 1));
    showCurrent();
}

void TabLayout::showCurrent()
{
    // Passes true for every page except the one at current_; when current_ is past the end, every
    // page gets true.
    for (int i = 0; i < childCount(); ++i) childAt(i)->setHiddenByParent(i != current_);
}

}  // namespace norvane::ui

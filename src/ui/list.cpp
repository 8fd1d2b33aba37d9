/*
 * Turns a column of child controls into a selectable list. Rows mix ListItem into a control class.
 * The List sets each row's owner pointer in childAdded and clears it in childRemoved, and shifts
 * current_ as children come and go. A row's event handler lets handleRowEvent act first. A press
 * there calls List::rowPressed, which picks selectItem or setItemSelected. Both change row flags
 * only through setRowSelected, which repaints the row, and both send "itemselect" when the current
 * index changes. Painting asks the row for colours: the list's item colours win over the control's
 * own, and 0 means unset throughout.
 */
#include "ui/list.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace norvane::ui {

// ---- ListItem ----

int ListItem::index() const
{
    // indexOf counts every child of the list, so this is the child position even when some
    // children are not rows.
    return owner_ != nullptr ? owner_->indexOf(&self_) : -1;
}

void ListItem::activate()
{
    self_.sendNotify(QStringLiteral("itemactivate"));
}

bool ListItem::handleRowEvent(ControlEvent& event)
{
    const bool enabled = self_.widget() != nullptr && self_.widget()->isEnabled();
    switch (event.type) {
    case ControlEvent::Type::MouseEnter:
    case ControlEvent::Type::MouseLeave:
        // Enter and Leave share this line, so a Leave always clears the hot flag. An Enter sets it
        // only while the widget is enabled. The repaint shows the hot background change.
        hot_ = event.type == ControlEvent::Type::MouseEnter && enabled;
        self_.invalidate();
        return true;
    case ControlEvent::Type::ButtonDown:
        if (event.button != Qt::LeftButton || !enabled) return false;
        // rowPressed treats Ctrl as a toggle only in a multi-select list. In a single-select list,
        // Ctrl+press acts as a plain press.
        if (owner_ != nullptr) owner_->rowPressed(*this, event.modifiers.testFlag(Qt::ControlModifier));
        // Focusing the row is what lets its later KeyDown events (arrows, Enter) reach this
        // handler.
        if (self_.widget() != nullptr) self_.widget()->setFocus(Qt::MouseFocusReason);
        event.accepted = true;
        return true;
    case ControlEvent::Type::ButtonUp:
        if (event.button != Qt::LeftButton || !enabled) return false;
        event.accepted = true;
        self_.sendNotify(QStringLiteral("itemclick"));
        return true;
    case ControlEvent::Type::DoubleClick:
        if (!enabled) return false;
        event.accepted = true;
        activate();
        return true;
    case ControlEvent::Type::KeyDown:
        if (!enabled) return false;
        if (event.key == Qt::Key_Return || event.key == Qt::Key_Enter) {
            event.accepted = true;
            activate();
            return true;
        }
        if ((event.key == Qt::Key_Up || event.key == Qt::Key_Down) && owner_ != nullptr) {
            // Up on row 0 gives -1, which fails the range check, so nothing changes but the key is
            // still accepted below. It does not pass on to the layout.
            const int next = index() + (event.key == Qt::Key_Up ? -1 : 1);
            if (next >= 0 && next < owner_->itemCount()) {
                owner_->selectItem(next, true);
                // Moving the focus to the new row makes the next arrow key start from it.
                if (Control* row = owner_->itemAt(next); row != nullptr && row->widget() != nullptr) {
                    row->widget()->setFocus(Qt::OtherFocusReason);
                }
            }
            event.accepted = true;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Precedence is selected colour, then hot colour, then the list's item colour, used only when the
// row has no colour of its own. Example: a selected, hot row with no selected colour set gets the
// list's hot colour.
uint32_t ListItem::rowBkColor() const
{
    if (owner_ != nullptr) {
        if (selected_ && owner_->itemSelectedBkColor() != 0) return owner_->itemSelectedBkColor();
        if (hot_ && owner_->itemHotBkColor() != 0) return owner_->itemHotBkColor();
        if (self_.bkColor() == 0 && owner_->itemBkColor() != 0) return owner_->itemBkColor();
    }
    return self_.bkColor();
}

uint32_t ListItem::rowTextColor() const
{
    if (owner_ != nullptr) {
        if (selected_ && owner_->itemSelectedTextColor() != 0) return owner_->itemSelectedTextColor();
        if (self_.textColor() == 0 && owner_->itemTextColor() != 0) return owner_->itemTextColor();
    }
    // 0 tells paintText to use the control's effective text colour.
    return 0;
}

// ---- List ----

List::List()
{
    // Rows keep a fixed height, so a list longer than its area needs a vertical scroll.
    setVerticalScroll(true);
}

bool List::selectItem(int index, bool notify)
{
    // -1 passes this check and clears the selection.
    if (index < -1 || index >= itemCount()) return false;
    if (index >= 0 && itemAt(index)->asListItem() == nullptr) return false;
    const int old = current_;
    // Every other row is deselected, even in a multi-select list, so this leaves at most one
    // selected row.
    for (int i = 0; i < itemCount(); ++i) setRowSelected(i, i == index);
    current_ = index;
    if (index >= 0) ensureVisible(index);
    // Selecting the current row again changes nothing visible and sends no notification.
    if (notify && index != old) sendNotify(QStringLiteral("itemselect"), index, old);
    return true;
}

bool List::setItemSelected(int index, bool selected, bool notify)
{
    if (index < 0 || index >= itemCount() || itemAt(index)->asListItem() == nullptr) return false;
    // In a single-select list, deselecting a row that is not current is a no-op that still reports
    // success.
    if (!multiSelect_) {
        if (selected) return selectItem(index, notify);
        return index == current_ ? selectItem(-1, notify) : true;
    }
    const int old = current_;
    setRowSelected(index, selected);
    if (selected) {
        current_ = index;
    } else if (current_ == index) {
        const auto remaining = selectedIndices();
        // The lowest remaining selected index becomes current. Example: rows {2, 5, 7} selected
        // and 7 current; deselecting 7 makes 2 current.
        current_ = remaining.empty() ? -1 : remaining.front();
    }
    if (notify && current_ != old) sendNotify(QStringLiteral("itemselect"), current_, old);
    return true;
}

std::vector<int> List::selectedIndices() const
{
    std::vector<int> indices;
    for (int i = 0; i < itemCount(); ++i) {
        ListItem* row = itemAt(i)->asListItem();
        if (row != nullptr && row->isSelected()) indices.push_back(i);
    }
    return indices;
}

void List::ensureVisible(int index)
{
    scrollToChild(itemAt(index));
}

bool List::setAttribute(const QString& name, const QString& value)
{
    uint32_t* color = nullptr;
    // The five colour attributes share one parse path through this pointer.
    if (name == u"itembkcolor") color = &itemBkColor_;
    else if (name == u"itemhotbkcolor") color = &itemHotBkColor_;
    else if (name == u"itemselectedbkcolor") color = &itemSelectedBkColor_;
    else if (name == u"itemtextcolor") color = &itemTextColor_;
    else if (name == u"itemselectedtextcolor") color = &itemSelectedTextColor_;
    if (color != nullptr) {
        auto parsed = parseColor(value);
        if (!parsed) return false;
        *color = *parsed;
        invalidate();
        return true;
    }
    if (name == u"multiselect") {
        auto flag = parseBool(value);
        if (!flag) return false;
        setMultiSelect(*flag);
        return true;
    }
    if (name == u"itemheight") {
        auto height = parseInt(value);
        // The height only reaches rows added after this, in childAdded; existing rows keep theirs.
        if (!height || *height <= 0) return false;
        itemHeight_ = *height;
        return true;
    }
    return VerticalLayout::setAttribute(name, value);
}

void List::childAdded(Control* child)
{
    ListItem* row = child->asListItem();
    if (row != nullptr) row->owner_ = this;
    // Rows without a height of their own take the list's row height, so that a long list scrolls
    // instead of squeezing its rows.
    if (child->fixedHeight() == 0 && child->minHeight() == 0) child->setFixedHeight(itemHeight_);
    const int index = indexOf(child);
    // indexOf runs after insertion. Example: current 3, a child inserted at 1 moves the current
    // row to 4.
    if (current_ >= 0 && index <= current_) ++current_;
}

void List::childRemoved(Control* child, int index)
{
    ListItem* row = child->asListItem();
    if (row != nullptr) {
        // Resetting owner and selection lets the row start clean if it is added to another list.
        row->owner_ = nullptr;
        row->selected_ = false;
    }
    // Removing the current row leaves no current row and sends no "itemselect".
    if (index == current_) current_ = -1;
    else if (index < current_) --current_;
}

void List::rowPressed(ListItem& row, bool toggle)
{
    const int index = row.index();
    // Toggling happens only in a multi-select list.
    if (toggle && multiSelect_) {
        setItemSelected(index, !row.isSelected(), true);
    } else {
        selectItem(index, true);
    }
}

void List::setRowSelected(int index, bool selected)
{
    ListItem* row = itemAt(index)->asListItem();
    // An unchanged flag returns early, so unaffected rows are not repainted on every selectItem.
    if (row == nullptr || row->selected_ == selected) return;
    row->selected_ = selected;
    itemAt(index)->invalidate();
}

// ---- rows ----

void ListContainerElement::handleEvent(ControlEvent& event)
{
    // The row's own handling comes first; only events it declines reach the layout.
    if (!handleRowEvent(event)) HorizontalLayout::handleEvent(event);
}

void ListContainerElement::paintBkColor(QPainter& painter)
{
    fillBackground(painter, rowBkColor());
}

void ListLabelElement::handleEvent(ControlEvent& event)
{
    if (!handleRowEvent(event)) Label::handleEvent(event);
}

void ListLabelElement::paintBkColor(QPainter& painter)
{
    fillBackground(painter, rowBkColor());
}

void ListLabelElement::paintText(QPainter& painter)
{
    const uint32_t color = rowTextColor();
    // A 0 from rowTextColor means the row keeps its normal text colour.
    drawText(painter, paintRect(), text(), color != 0 ? color : effectiveTextColor());
}

}  // namespace norvane::ui

/*
 * Holds the macro's events and at most one selected index, and keeps that index on the same event
 * through every insert and remove. Each change is made first and the observer, if one is set, is
 * told after, so it reads the new state. The row commands are built from remove, insert and
 * select, so they send the same notices as single edits.
 */
#include "editors/macro_rows.h"

#include <utility>

namespace norvane {

void MacroRows::reset(std::vector<MacroEvent> events)
{
    events_ = std::move(events);
    selected_.reset();
    if (observer_ != nullptr) observer_->rowsReset();
}

void MacroRows::select(std::optional<std::size_t> index)
{
    // An out-of-range index is cleared before the comparison, so selecting past the end while
    // nothing is selected sends no notice.
    if (index && *index >= events_.size()) index.reset();
    if (index == selected_) return;
    selected_ = index;
    if (observer_ != nullptr) observer_->selectionChanged();
}

void MacroRows::insert(std::size_t index, const MacroEvent& event)
{
    // Clamping turns an index past the end into an append: with 3 rows, insert(9, e) puts e at
    // index 3.
    if (index > events_.size()) index = events_.size();
    events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(index), event);
    // A selection at the insertion point moves too: with row 2 selected, insert(2, e) leaves it
    // selected at 3.
    const bool selectionMoved = selected_ && *selected_ >= index;
    if (selectionMoved) ++*selected_;
    if (observer_ == nullptr) return;
    observer_->rowInserted(index);
    if (selectionMoved) observer_->selectionChanged();
}

void MacroRows::remove(std::size_t index)
{
    if (index >= events_.size()) return;
    events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(index));
    bool selectionChanged = false;
    // Removing the selected row clears the selection, while removing a row above it shifts the
    // selection up by one.
    if (selected_ && *selected_ == index) {
        selected_.reset();
        selectionChanged = true;
    } else if (selected_ && *selected_ > index) {
        --*selected_;
        selectionChanged = true;
    }
    if (observer_ == nullptr) return;
    observer_->rowRemoved(index);
    if (selectionChanged) observer_->selectionChanged();
}

void MacroRows::replace(std::size_t index, const MacroEvent& event)
{
    if (index >= events_.size()) return;
    events_[index] = event;
    if (observer_ != nullptr) observer_->rowChanged(index);
}

void MacroRows::setDelay(std::size_t index, uint16_t delay)
{
    if (index >= events_.size()) return;
    events_[index].delay = delay;
    if (observer_ != nullptr) observer_->rowChanged(index);
}

bool MacroRows::moveSelectedTo(std::size_t target)
{
    if (!selected_ || *selected_ == target) return false;
    // The event is copied before remove erases it from the vector; remove also clears the
    // selection, so select restores it at the target.
    const MacroEvent moved = events_[*selected_];
    remove(*selected_);
    insert(target, moved);
    select(target);
    return true;
}

bool MacroRows::moveSelectedUp()
{
    return selected_ && *selected_ > 0 && moveSelectedTo(*selected_ - 1);
}

bool MacroRows::moveSelectedDown()
{
    return selected_ && *selected_ + 1 < events_.size() && moveSelectedTo(*selected_ + 1);
}

bool MacroRows::moveSelectedToTop()
{
    return selected_ && moveSelectedTo(0);
}

bool MacroRows::moveSelectedToBottom()
{
    return selected_ && moveSelectedTo(events_.size() - 1);
}

bool MacroRows::deleteSelected()
{
    if (!selected_) return false;
    remove(*selected_);
    return true;
}

bool MacroRows::deleteAll()
{
    if (events_.empty()) return false;
    reset({});
    return true;
}

}  // namespace norvane

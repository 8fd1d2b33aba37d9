#pragma once

#include "editors/macro_event.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace norvane {

// Told of every change of the rows, right after it, so that a page shows them as they are.
class MacroRowsObserver {
public:
    virtual ~MacroRowsObserver() = default;
    // Every row was replaced; nothing is selected.
    virtual void rowsReset() = 0;
    virtual void rowInserted(std::size_t index) = 0;
    virtual void rowRemoved(std::size_t index) = 0;
    // The row's event (its key or button, its action or its delay) changed.
    virtual void rowChanged(std::size_t index) = 0;
    virtual void selectionChanged() = 0;
};

// The events of the macro being edited, in playing order, and the selected row (at most one).
// A row keeps its event as the macro file holds it; that, and not what a page shows, is saved.
class MacroRows {
public:
    void setObserver(MacroRowsObserver* observer) { observer_ = observer; }

    const std::vector<MacroEvent>& events() const { return events_; }
    std::size_t size() const { return events_.size(); }
    bool empty() const { return events_.empty(); }
    const MacroEvent& at(std::size_t index) const { return events_.at(index); }
    std::optional<std::size_t> selected() const { return selected_; }

    // Replaces every row; nothing is selected.
    void reset(std::vector<MacroEvent> events);
    // An index past the last row selects nothing.
    void select(std::optional<std::size_t> index);
    // Inserts before `index` (at the end for an index past it). A selected row at or after the
    // index stays selected at its new place.
    void insert(std::size_t index, const MacroEvent& event);
    // Removing the selected row leaves nothing selected. Indices past the end change nothing.
    void remove(std::size_t index);
    void replace(std::size_t index, const MacroEvent& event);
    void setDelay(std::size_t index, uint16_t delay);

    // The row commands of the macro page. The moves take the selected row one place up or down,
    // or to the first or last place, and keep it selected; deleting the selected row, or all
    // rows, leaves nothing selected. Each is true when the rows changed (nothing changes without
    // a selected row, or for a row already at that end).
    bool moveSelectedUp();
    bool moveSelectedDown();
    bool moveSelectedToTop();
    bool moveSelectedToBottom();
    bool deleteSelected();
    bool deleteAll();

private:
    // A moved row is removed and inserted anew, so that a page rebuilds it at its new place.
    bool moveSelectedTo(std::size_t target);

    std::vector<MacroEvent> events_;
    std::optional<std::size_t> selected_;
    MacroRowsObserver* observer_ = nullptr;
};

}  // namespace norvane

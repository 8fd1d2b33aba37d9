#pragma once

#include "editors/macro_rows.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>

namespace norvane {

namespace ui {
class Control;
class Edit;
class List;
}  // namespace ui

// The rows of "macro_action_list", one "macro_action" row per event, kept in step with the
// editor's MacroRows. A row shows, from left to right, the event's name (keyboard or mouse
// style), its state (press or release style, or the distance of a move) and its delay in the
// edit "macro_delay"; its user data holds the event as the macro file's JSON text.
class MacroEventRowsUI final : public MacroRowsObserver {
public:
    static constexpr const char* kRowName = "macro_action";
    static constexpr const char* kDelayEditName = "macro_delay";
    static constexpr int kRowHeight = 30;
    static constexpr int kDelayEditHeight = 25;

    // Watches the rows; the list may be missing from the skin, and then nothing is shown.
    MacroEventRowsUI(MacroRows& rows, ui::List* list);
    ~MacroEventRowsUI() override;
    MacroEventRowsUI(const MacroEventRowsUI&) = delete;
    MacroEventRowsUI& operator=(const MacroEventRowsUI&) = delete;

    ui::List* list() const { return list_; }
    // The row control at the index, and the index of a row control (or of a control in it).
    ui::Control* rowAt(std::size_t index) const;
    std::optional<std::size_t> indexOfRow(const ui::Control* control) const;
    // What the delay edit of the row holds; empty for a row without one.
    QString delayText(std::size_t index) const;
    // Takes the delay edits' numbers into the rows (an empty edit is 0), and shows each edit the
    // number as the row now holds it.
    void commitDelays();

    void rowsReset() override;
    void rowInserted(std::size_t index) override;
    void rowRemoved(std::size_t index) override;
    void rowChanged(std::size_t index) override;
    void selectionChanged() override;

private:
    // A row without its look: the window's styles reach a row only once it is in the list.
    std::unique_ptr<ui::Control> makeRow() const;
    void showEvent(ui::Control& row, const MacroEvent& event) const;
    ui::Edit* delayEditAt(std::size_t index) const;

    MacroRows& rows_;
    ui::List* list_;
};

}  // namespace norvane

/*
 * Turns the names of the macro page's action menu items and move buttons into the edits they stand
 * for, and makes those edits on a MacroRows list. Menu names are matched in two ways: exactly, for
 * the replace edit and the recordings, and by button prefix plus action suffix, for the mouse
 * button items. Every insert goes through insertChosenEvent, which decides where the row lands and
 * which row is selected afterwards.
 */
#include "editors/macro_actions.h"

#include <array>

namespace norvane {
namespace {

struct NamedButton {
    std::string_view prefix;
    int bit;
};
// The bits match MacroEventType::MouseButton: 1 left, 2 right, 4 middle, 8 back, 16 forward. No
// prefix begins another, so at most one entry matches a name.
constexpr std::array<NamedButton, 5> kMenuButtons{{
    {"left_", 1}, {"middle_", 4}, {"right_", 2}, {"forward_", 16}, {"back_", 8},
}};

struct NamedAction {
    std::string_view suffix;
    ButtonAction action;
};
constexpr std::array<NamedAction, 3> kMenuActions{{
    {"down", ButtonAction::Press}, {"up", ButtonAction::Release}, {"click", ButtonAction::Click},
}};

struct NamedRecording {
    std::string_view name;
    RecordPlacement placement;
    DelayMode delayMode;
};
constexpr std::array<NamedRecording, 6> kMenuRecordings{{
    {"redio_previous_record_time", RecordPlacement::Before, DelayMode::RecordTime},
    {"redio_previous_constant_time", RecordPlacement::Before, DelayMode::ConstantTime},
    {"redio_previous_ignore_time", RecordPlacement::Before, DelayMode::IgnoreTime},
    {"redio_later_record_time", RecordPlacement::After, DelayMode::RecordTime},
    {"redio_later_constant_time", RecordPlacement::After, DelayMode::ConstantTime},
    {"redio_later_ignore_time", RecordPlacement::After, DelayMode::IgnoreTime},
}};

constexpr std::array<MoveInsertButton, 4> kMoveInsertButtons{{
    {"macro_inset_moveleftkey_btn", "mouse_x_left_edit", MacroEventType::HorizontalMove, true},
    {"macro_inset_moverightkey_btn", "mouse_x_right_edit", MacroEventType::HorizontalMove, false},
    {"macro_inset_moveupkey_btn", "mouse_y_up_edit", MacroEventType::VerticalMove, true},
    {"macro_inset_movedownkey_btn", "mouse_y_down_edit", MacroEventType::VerticalMove, false},
}};

}  // namespace

std::optional<MacroMenuItem> macroMenuItem(std::string_view name)
{
    MacroMenuItem item;
    // The replace edit is matched before the other tables.
    if (name == "macro_action_edit") {
        item.kind = MacroMenuItem::Kind::ReplaceEdit;
        return item;
    }
    for (const NamedRecording& recording : kMenuRecordings) {
        if (name != recording.name) continue;
        item.kind = MacroMenuItem::Kind::Record;
        item.placement = recording.placement;
        item.delayMode = recording.delayMode;
        return item;
    }
    for (const NamedButton& button : kMenuButtons) {
        if (!name.starts_with(button.prefix)) continue;
        for (const NamedAction& action : kMenuActions) {
            // The rest of the name must be exactly the suffix. For example, "right_click" gives
            // button 2 with Click, while "right_clicks" matches nothing and ends as none.
            if (name.substr(button.prefix.size()) != action.suffix) continue;
            item.kind = MacroMenuItem::Kind::InsertButton;
            item.button = button.bit;
            item.action = action.action;
            return item;
        }
    }
    return std::nullopt;
}

std::optional<MoveInsertButton> moveInsertButton(std::string_view name)
{
    for (const MoveInsertButton& button : kMoveInsertButtons) {
        if (button.button == name) return button;
    }
    return std::nullopt;
}

uint8_t parseMoveDistance(std::string_view text)
{
    std::size_t position = text.find_first_not_of(" \t");
    if (position == std::string_view::npos) return 0;
    // Only spaces and tabs are skipped, and the first non-digit after the sign ends the number. A
    // negative distance is stored as its 8-bit two's complement: "-5" gives 251 and "-0" gives 0.
    const bool negative = text[position] == '-';
    if (text[position] == '-' || text[position] == '+') ++position;
    // Only the low 8 bits count, so the digits are taken modulo 256 however many there are.
    unsigned value = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        value = (value * 10 + static_cast<unsigned>(text[position] - '0')) % 256;
    }
    return static_cast<uint8_t>(negative ? (256 - value) % 256 : value);
}

void insertChosenEvent(MacroRows& rows, const MacroEvent& event)
{
    // The target index is worked out before the selection is cleared. With row 2 selected, the
    // event goes to 3 and 3 is selected; with rows but none selected, it goes to 1.
    const bool wasEmpty = rows.empty();
    const std::size_t selected = rows.selected().value_or(0);
    rows.select(std::nullopt);
    const std::size_t index = wasEmpty ? 0 : selected + 1;
    rows.insert(index, event);
    if (!wasEmpty) rows.select(index);
}

void insertButtonAction(MacroRows& rows, int button, ButtonAction action, uint16_t delay)
{
    MacroEvent event;
    event.type = MacroEventType::MouseButton;
    event.button = button;
    event.delay = delay;
    // Press and Click both start with the button down.
    event.down = action != ButtonAction::Release;
    insertChosenEvent(rows, event);
    if (action != ButtonAction::Click) return;
    // The release lands directly after the press, which the insert above selected (or, in a list
    // that was empty, left as the only row).
    event.down = false;
    insertChosenEvent(rows, event);
}

void insertMove(MacroRows& rows, const MoveInsertButton& button, std::string_view distanceText, uint16_t delay)
{
    MacroEvent event;
    event.type = button.type;
    // The distance byte travels in the event's button field, which is where HorizontalMove and
    // VerticalMove keep it.
    event.button = parseMoveDistance(distanceText);
    event.down = button.down;
    event.delay = delay;
    insertChosenEvent(rows, event);
}

}  // namespace norvane

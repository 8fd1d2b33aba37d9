#pragma once

#include "editors/macro_recorder.h"
#include "editors/macro_rows.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace norvane {

// What a mouse button item of the action menu inserts.
enum class ButtonAction { Press, Release, Click };

// One item of the macro action menu, by its name: a mouse button action to insert, a recording
// before or after the selected row, or the replace edit of the selected row.
struct MacroMenuItem {
    enum class Kind { InsertButton, Record, ReplaceEdit };
    Kind kind = Kind::InsertButton;
    int button = 0;  // InsertButton: the mouse button bit
    ButtonAction action = ButtonAction::Press;
    RecordPlacement placement = RecordPlacement::Append;  // Record
    DelayMode delayMode = DelayMode::RecordTime;          // Record
};
std::optional<MacroMenuItem> macroMenuItem(std::string_view name);

// One of the four buttons that insert a pointer move, by its name, and the edit holding its
// distance.
struct MoveInsertButton {
    std::string_view button;
    std::string_view distanceEdit;
    MacroEventType type;
    bool down;  // HorizontalMove: left; VerticalMove: up
};
std::optional<MoveInsertButton> moveInsertButton(std::string_view name);

// A distance as its edit holds it: a decimal integer of which only the low 8 bits count (300 is
// 44); no digits read as 0.
uint8_t parseMoveDistance(std::string_view text);

// Inserts an event the user chose (not recorded): after the selected row, or after the first row
// when none is selected, or as the only row of an empty list. The inserted row is then selected,
// except in a list that was empty. There is no limit on the number of rows here.
void insertChosenEvent(MacroRows& rows, const MacroEvent& event);

// The action menu's mouse button items: a press, a release, or a press and then its release,
// each with the delay.
void insertButtonAction(MacroRows& rows, int button, ButtonAction action, uint16_t delay);

// A move-insert button: the move with the distance its edit holds, with the delay.
void insertMove(MacroRows& rows, const MoveInsertButton& button, std::string_view distanceText, uint16_t delay);

}  // namespace norvane

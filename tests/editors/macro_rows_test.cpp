/*
 * Checks the row list behind the macro page and the actions that insert into it. MacroRows holds
 * events and an optional selected index, and reports each change to one observer. The row
 * commands, run through member-function pointers, move, delete or clear the selected row and
 * return whether anything changed. The action helpers (insertButtonAction, parseMoveDistance,
 * moveInsertButton, insertMove, macroMenuItem) turn menu and button names and edit text into rows
 * placed against the selection.
 */
#include "editors/macro_actions.h"
#include "editors/macro_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norvane {
namespace {

MacroEvent keyEvent(int usage, uint16_t delay = 0)
{
    return MacroEvent{MacroEventType::Key, usage, true, delay};
}

MacroEvent buttonEvent(int bit, bool down, uint16_t delay)
{
    return MacroEvent{MacroEventType::MouseButton, bit, down, delay};
}

// Row order is compared through the button of each row, which the tests set to distinct numbers.
std::vector<int> buttonsOf(const MacroRows& rows)
{
    std::vector<int> buttons;
    for (const MacroEvent& event : rows.events()) buttons.push_back(event.button);
    return buttons;
}

// What a page is told, as one line per notice.
class NoticeLog final : public MacroRowsObserver {
public:
    std::vector<std::string> notices;
    void rowsReset() override { notices.push_back("reset"); }
    void rowInserted(std::size_t index) override { notices.push_back("insert " + std::to_string(index)); }
    void rowRemoved(std::size_t index) override { notices.push_back("remove " + std::to_string(index)); }
    void rowChanged(std::size_t index) override { notices.push_back("change " + std::to_string(index)); }
    void selectionChanged() override { notices.push_back("select"); }
};

TEST(MacroRowsTest, RowCommandsMoveTheSelectedRowAndKeepItSelected)
{
    struct Case {
        const char* command;
        bool (MacroRows::*run)();
        std::optional<std::size_t> selected;
        std::vector<int> expected;
        std::optional<std::size_t> selectedAfter;
    };
    // Moves that cannot happen (up from the top, down from the bottom, with no selection) leave
    // the order unchanged and return false. The check of changed against order relies on this.
    // Delete and delete all clear the selection, while moves keep the moved row selected at its
    // new index.
    const Case cases[] = {
        {"up", &MacroRows::moveSelectedUp, 2, {1, 3, 2, 4}, 1},
        {"up from the top", &MacroRows::moveSelectedUp, 0, {1, 2, 3, 4}, 0},
        {"down", &MacroRows::moveSelectedDown, 1, {1, 3, 2, 4}, 2},
        {"down from the bottom", &MacroRows::moveSelectedDown, 3, {1, 2, 3, 4}, 3},
        {"to top", &MacroRows::moveSelectedToTop, 2, {3, 1, 2, 4}, 0},
        {"to bottom", &MacroRows::moveSelectedToBottom, 0, {2, 3, 4, 1}, 3},
        {"delete", &MacroRows::deleteSelected, 1, {1, 3, 4}, std::nullopt},
        {"delete all", &MacroRows::deleteAll, 1, {}, std::nullopt},
        {"up without selection", &MacroRows::moveSelectedUp, std::nullopt, {1, 2, 3, 4}, std::nullopt},
        {"delete without selection", &MacroRows::deleteSelected, std::nullopt, {1, 2, 3, 4}, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.command);
        MacroRows rows;
        rows.reset({keyEvent(1), keyEvent(2), keyEvent(3), keyEvent(4)});
        rows.select(test.selected);
        const bool changed = (rows.*test.run)();
        EXPECT_EQ(changed, (buttonsOf(rows) != std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(buttonsOf(rows), test.expected);
        EXPECT_EQ(rows.selected(), test.selectedAfter);
    }
}

TEST(MacroRowsTest, APageHearsAMovedRowAsRemovedAndInsertedAnew)
{
    MacroRows rows;
    NoticeLog log;
    rows.setObserver(&log);
    rows.reset({keyEvent(1), keyEvent(2), keyEvent(3)});
    rows.select(2);
    log.notices.clear();
    rows.moveSelectedUp();
    // A move is reported as removal, selection change, insertion and selection change, in that
    // order, so the page can rebuild the row at its new place.
    EXPECT_EQ(log.notices, (std::vector<std::string>{"remove 2", "select", "insert 1", "select"}));
    log.notices.clear();
    // A row inserted above the selected one moves the selection with its row.
    rows.insert(0, keyEvent(9));
    EXPECT_EQ(log.notices, (std::vector<std::string>{"insert 0", "select"}));
    EXPECT_EQ(rows.selected(), 2u);
}

TEST(MacroActionsTest, AClickOnTheSelectedFirstRowLandsAtOneAndTwoWithTheReleaseSelected)
{
    MacroRows rows;
    rows.reset({keyEvent(4), keyEvent(5)});
    rows.select(0);
    // With row 0 selected, the click becomes a press at index 1 and a release at index 2, both
    // with the given 50 ms. The release ends up selected.
    insertButtonAction(rows, 1, ButtonAction::Click, 50);
    EXPECT_EQ(rows.events(), (std::vector<MacroEvent>{keyEvent(4), buttonEvent(1, true, 50), buttonEvent(1, false, 50),
                                                      keyEvent(5)}));
    EXPECT_EQ(rows.selected(), 2u);
}

TEST(MacroActionsTest, ChosenEventsGoAfterTheSelectionOrTheFirstRow)
{
    MacroRows rows;
    // Into an empty list: the only row, nothing selected.
    insertButtonAction(rows, 2, ButtonAction::Press, 30);
    EXPECT_EQ(rows.events(), std::vector<MacroEvent>{buttonEvent(2, true, 30)});
    EXPECT_EQ(rows.selected(), std::nullopt);
    // Rows present, none selected: after the first row.
    rows.insert(1, keyEvent(7));
    // With rows present and none selected, the event goes after row 0. That turns [2, 7] into [2,
    // 16, 7] and selects the new row.
    insertButtonAction(rows, 16, ButtonAction::Release, 30);
    EXPECT_EQ(buttonsOf(rows), (std::vector<int>{2, 16, 7}));
    EXPECT_EQ(rows.selected(), 1u);

    MacroRows empty;
    // A click into an empty list gives two rows and selects the release at 1.
    insertButtonAction(empty, 4, ButtonAction::Click, 10);
    EXPECT_EQ(empty.events(), (std::vector<MacroEvent>{buttonEvent(4, true, 10), buttonEvent(4, false, 10)}));
    EXPECT_EQ(empty.selected(), 1u);
}

TEST(MacroActionsTest, MoveDistancesKeepTheirLowEightBits)
{
    // Only the low eight bits are kept: 300 gives 44 (300 - 256), 256 gives 0, and -1 gives 255.
    // 100000000000000000044 also gives 44, because 10^20 is a multiple of 256. Parsing stops at
    // the first non-digit ("12x" gives 12), and empty text gives 0.
    const std::pair<const char*, int> distances[] = {{"300", 44}, {"255", 255}, {"256", 0}, {"", 0},
                                                     {"12x", 12}, {"-1", 255}, {"100000000000000000044", 44}};
    for (const auto& [text, expected] : distances) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseMoveDistance(text), expected);
    }

    MacroRows rows;
    const std::optional<MoveInsertButton> up = moveInsertButton("macro_inset_moveupkey_btn");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->distanceEdit, "mouse_y_up_edit");
    // Going up is a VerticalMove with down set to true. The text "300" gives a distance of 44.
    insertMove(rows, *up, "300", 50);
    EXPECT_EQ(rows.at(0), (MacroEvent{MacroEventType::VerticalMove, 44, true, 50}));
    // Button names are matched with case, so a capital M finds nothing.
    EXPECT_FALSE(moveInsertButton("Macro_inset_moveupkey_btn"));
}

TEST(MacroActionsTest, MenuItemsByName)
{
    // Names ending in _click, _up and _down pick the button action. back, forward and middle map
    // to the mouse bits 8, 16 and 4.
    const std::optional<MacroMenuItem> back = macroMenuItem("back_click");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, MacroMenuItem::Kind::InsertButton);
    EXPECT_EQ(back->button, 8);
    EXPECT_EQ(back->action, ButtonAction::Click);
    EXPECT_EQ(macroMenuItem("forward_up")->button, 16);
    EXPECT_EQ(macroMenuItem("middle_down")->button, 4);

    const std::optional<MacroMenuItem> later = macroMenuItem("redio_later_constant_time");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->kind, MacroMenuItem::Kind::Record);
    EXPECT_EQ(later->placement, RecordPlacement::After);
    EXPECT_EQ(later->delayMode, DelayMode::ConstantTime);
    EXPECT_EQ(macroMenuItem("macro_action_edit")->kind, MacroMenuItem::Kind::ReplaceEdit);

    // A prefix with no action, an unknown action, unrelated names and empty text all give nothing.
    for (const char* other : {"left_", "left_double", "exit", "macro_menu_left", ""}) EXPECT_FALSE(macroMenuItem(other)) << other;
}

}  // namespace
}  // namespace norvane

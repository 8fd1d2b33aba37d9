/*
 * Checks that the controls of the skin's main window report what the user does to the window as
 * named notifications, while most changes made from code stay silent. Each test builds a
 * RecordingWindow from "XML_MAIN", acts through simulated mouse and keys or direct calls, then
 * reads window.notes in arrival order, or filters them with ofType, to check type, sender, wParam
 * and lParam. Tests on the list first switch the "pages" layout to page 1 and wait until the rows
 * are visible before clicking them. One test sets window.onNotify to remove a control from inside
 * that control's own notification.
 */
#include "ui_test_support.h"

#include "ui/button.h"
#include "ui/color_palette.h"
#include "ui/combo.h"
#include "ui/container.h"
#include "ui/edit.h"
#include "ui/list.h"
#include "ui/progress.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTextEdit>

namespace norvane::ui::testing {
namespace {

class NotificationTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Opened only after the base setup has run; every test starts from this freshly built
        // window.
        open(window, "XML_MAIN");
    }

    RecordingWindow window;
};

TEST_F(NotificationTest, ButtonClickNamesItsSender)
{
    // notes keep the order in which notifications arrive, so index 0 belongs to the first click.
    click(window.findControl("ok_btn"));
    click(window.findControl("closebtn"));
    ASSERT_EQ(window.notes.size(), 2u);
    EXPECT_EQ(window.notes[0].type, "click");
    EXPECT_EQ(window.notes[0].sender, "ok_btn");
    EXPECT_EQ(window.notes[1].sender, "closebtn");

    // No click for a release outside the button, nor for a disabled one.
    Control* ok = window.findControl("ok_btn");
    // Press inside, release at (-20, -20), outside the widget: a press without a release on the
    // button must not count as a click.
    QTest::mousePress(ok->widget(), Qt::LeftButton, {}, ok->widget()->rect().center());
    QTest::mouseRelease(ok->widget(), Qt::LeftButton, {}, QPoint(-20, -20));
    // A disabled button ignores the click, so the count stays at the two clicks from above.
    ok->setEnabled(false);
    click(ok);
    EXPECT_EQ(window.ofType("click").size(), 2u);
}

TEST_F(NotificationTest, OptionGroupKeepsOneSelected)
{
    auto* first = window.find<Option>("tab_0");
    auto* second = window.find<Option>("tab_1");
    // One click on an unselected option gives both a selectchanged with wParam 1 and a click.
    click(second);
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(first->isSelected());
    auto changes = window.ofType("selectchanged");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].sender, "tab_1");
    EXPECT_EQ(changes[0].wParam, 1);
    EXPECT_EQ(window.ofType("click").size(), 1u);

    click(second);  // already selected: nothing changes
    EXPECT_EQ(window.ofType("selectchanged").size(), 1u);
    EXPECT_TRUE(second->isSelected());

    // The second argument false keeps this change silent, yet the group still clears the other
    // option.
    first->setSelected(true, false);  // from code, silently
    EXPECT_FALSE(second->isSelected());
    EXPECT_EQ(window.ofType("selectchanged").size(), 1u);
}

TEST_F(NotificationTest, CheckBoxTogglesOnEveryClick)
{
    auto* check = window.find<CheckBox>("check_a");
    // wParam follows the new state after each click: 1 when checked, then 0 when cleared.
    click(check);
    click(check);
    const auto changes = window.ofType("selectchanged");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].wParam, 1);
    EXPECT_EQ(changes[1].wParam, 0);
    EXPECT_FALSE(check->isSelected());
}

TEST_F(NotificationTest, ComboSelectionWithAndWithoutNotification)
{
    auto* combo = window.find<Combo>("mode_combo");
    // The second argument says whether to notify; false here, so nothing is recorded.
    EXPECT_TRUE(combo->selectItem(2, false));
    EXPECT_TRUE(window.notes.empty());
    EXPECT_TRUE(combo->selectItem(0, true));
    ASSERT_EQ(window.notes.size(), 1u);
    EXPECT_EQ(window.notes[0].type, "itemselect");
    EXPECT_EQ(window.notes[0].wParam, 0);
    // wParam is the new index and lParam the previous one: moving from 2 to 0 gives 0 and 2.
    EXPECT_EQ(window.notes[0].lParam, 2);
    EXPECT_TRUE(combo->selectItem(0, true));  // unchanged: no second notification
    // Index 3 is refused and the current index stays 0.
    EXPECT_FALSE(combo->selectItem(3, true));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(window.notes.size(), 1u);

    // Setting the index on the QComboBox itself stands for a choice made in the drop-down, which
    // does notify.
    combo->comboBox()->setCurrentIndex(1);  // the user's choice in the drop-down
    ASSERT_EQ(window.notes.size(), 2u);
    EXPECT_EQ(window.notes[1].sender, "mode_combo");
    EXPECT_EQ(window.notes[1].wParam, 1);

    // Adding and removing items never counts as a choice.
    combo->addItem("mode_extra", "9");
    // Neither removal notifies, even when the second one leaves no current item (-1).
    combo->removeItem(0);
    EXPECT_EQ(window.notes.size(), 2u);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->itemRawText(0), "mode_breath");
    combo->removeItem(0);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(window.notes.size(), 2u);
}

TEST_F(NotificationTest, SliderDragNotifiesMovesThenTheValue)
{
    auto* slider = window.find<Slider>("speed_slider");
    QWidget* widget = slider->widget();
    const int y = widget->height() / 2;
    // Press on the thumb and drag to the right edge, which sets the maximum, 100.
    QTest::mousePress(widget, Qt::LeftButton, {}, slider->thumbRect().center());
    QTest::mouseMove(widget, QPoint(widget->width() - 1, y));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(widget->width() - 1, y));
    EXPECT_EQ(slider->value(), 100);
    const auto moves = window.ofType("movevaluechanged");
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().wParam, 100);
    // The moves come during the drag; exactly one valuechanged comes at the release.
    const auto values = window.ofType("valuechanged");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].sender, "speed_slider");
    EXPECT_EQ(values[0].wParam, 100);

    slider->setValue(10);  // from code: silent
    // The new range 20..50 pulls the value 10 up to 20, silently; a reversed range such as 5..1 is
    // refused.
    slider->setRange(20, 50);
    EXPECT_EQ(slider->value(), 20);
    EXPECT_FALSE(slider->setRange(5, 1));
    EXPECT_EQ(window.ofType("valuechanged").size(), 1u);
}

TEST_F(NotificationTest, EditNotifiesUserChangesReturnAndFocus)
{
    auto* edit = window.find<Edit>("name_edit");
    edit->setText("from code");
    EXPECT_TRUE(window.notes.empty());
    // Cleared first so that the typed keys leave exactly "ab".
    edit->setText({});
    edit->lineEdit()->setFocus();
    QTest::keyClicks(edit->lineEdit(), "ab");
    QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(edit->text(), "ab");
    // One textchanged per typed character; focusing the line edit gave the single setfocus.
    EXPECT_EQ(window.ofType("textchanged").size(), 2u);
    EXPECT_EQ(window.ofType("return").size(), 1u);
    EXPECT_EQ(window.ofType("setfocus").size(), 1u);
    window.find<RichEdit>("notes_edit")->setFocus();
    ASSERT_EQ(window.ofType("killfocus").size(), 1u);
    EXPECT_EQ(window.ofType("killfocus")[0].sender, "name_edit");

    auto* notes = window.find<RichEdit>("notes_edit");
    notes->setText("line");
    // With wantreturn off, Return is not put into the text ("line" stays as it was) but is
    // reported as a return.
    QTest::keyClick(notes->textEdit(), Qt::Key_Return);  // wantreturn="false": Enter notifies
    EXPECT_EQ(notes->text(), "line");
    EXPECT_EQ(window.ofType("return").back().sender, "notes_edit");
}

TEST_F(NotificationTest, ListRowsSelectClickAndActivate)
{
    window.find<TabLayout>("pages")->selectItem(1);
    auto* list = window.find<List>("item_list");
    // Rows on the page just shown must be visible before a click can reach them.
    ASSERT_TRUE(waitFor([&] { return list->itemAt(1)->widget()->isVisible(); }));

    click(list->itemAt(1));
    ASSERT_EQ(window.notes.size(), 2u);
    EXPECT_EQ(window.notes[0].type, "itemselect");
    EXPECT_EQ(window.notes[0].sender, "item_list");
    EXPECT_EQ(window.notes[0].wParam, 1);
    // wParam is the row now selected; lParam -1 because no row was selected before.
    EXPECT_EQ(window.notes[0].lParam, -1);
    EXPECT_EQ(window.notes[1].type, "itemclick");
    EXPECT_EQ(window.notes[1].sender, "row_1");

    QTest::mouseDClick(list->itemAt(1)->widget(), Qt::LeftButton);
    ASSERT_EQ(window.ofType("itemactivate").size(), 1u);
    EXPECT_EQ(window.ofType("itemactivate")[0].sender, "row_1");

    // A press on a label inside a container row selects that row; Ctrl adds to the selection.
    click(window.findControl("row_2_text"));
    EXPECT_EQ(list->currentIndex(), 2);
    // Ctrl adds row 0 to the selection, giving {0, 2}; the plain selectItem below replaces it with
    // {1}, and row 7 is refused.
    QTest::mouseClick(list->itemAt(0)->widget(), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(list->selectItem(1, false));
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{1}));
    EXPECT_FALSE(list->selectItem(7));
}

TEST_F(NotificationTest, AControlMayBeRemovedFromItsOwnNotification)
{
    window.find<TabLayout>("pages")->selectItem(1);
    auto* list = window.find<List>("item_list");
    ASSERT_TRUE(waitFor([&] { return list->itemAt(2)->widget()->isVisible(); }));
    list->selectItem(2, false);
    // The handler removes the whole row (the button's parent) while that button's click is still
    // being delivered.
    window.onNotify = [&](const Notification& notification) {
        if (notification.type == "click" && notification.sender->name() == "row_2_btn") {
            list->remove(notification.sender->parent());
        }
    };
    click(window.findControl("row_2_btn"));
    // Three rows become two, the removed row's selection is cleared to -1, and the button can no
    // longer be found by name.
    EXPECT_EQ(list->itemCount(), 2);
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(window.findControl("row_2_btn"), nullptr);
    // Delivers the pending deferred deletions while the test is still running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(NotificationTest, TimersTickWithTheirIdUntilKilled)
{
    Control* label = window.findControl("speed_label");
    // Two timers at 5 ms each; at least four ticks shows that both are running.
    label->setTimer(7, 5);
    label->setTimer(8, 5);
    ASSERT_TRUE(waitFor([&] { return window.ofType("timer").size() >= 4; }));
    label->killTimer(7);
    label->killTimer(8);
    window.notes.clear();
    // 30 ms with no notes shows that both timers have stopped.
    QTest::qWait(30);
    EXPECT_TRUE(window.notes.empty());
    EXPECT_FALSE(label->hasTimer(7));
}

TEST_F(NotificationTest, TimerIdsArriveAsWParam)
{
    Control* label = window.findControl("speed_label");
    // The id 1011 comes back unchanged as wParam; killAllTimers stops it without naming the id.
    label->setTimer(1011, 5);
    ASSERT_TRUE(waitFor([&] { return !window.ofType("timer").empty(); }));
    label->killAllTimers();
    const auto ticks = window.ofType("timer");
    EXPECT_EQ(ticks[0].sender, "speed_label");
    EXPECT_EQ(ticks[0].wParam, 1011);
}

TEST_F(NotificationTest, PaletteReportsTheChosenColour)
{
    auto* palette = window.find<ColorPalette>("palette");
    click(palette, QPoint(1, 1));  // top left: red at full saturation, the brightness kept (0xE8)
    const auto changes = window.ofType("colorchanged");
    ASSERT_EQ(changes.size(), 1u);
    const QColor chosen = QColor::fromRgba(palette->color());
    EXPECT_LE(chosen.hsvHue(), 3);
    EXPECT_GE(chosen.hsvSaturation(), 250);
    EXPECT_EQ(chosen.value(), 0xE8);
    // wParam carries the same colour value that color() returns, compared as uint32_t.
    EXPECT_EQ(static_cast<uint32_t>(changes[0].wParam), palette->color());
}

TEST_F(NotificationTest, ContextMenuAndCustomTypesTravelTheSamePath)
{
    Control* label = window.findControl("speed_label");
    // With "menu" set, a context-menu event on the label is reported as a "menu" notification.
    label->setAttribute("menu", "true");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 3), label->widget()->mapToGlobal(QPoint(2, 3)));
    QCoreApplication::sendEvent(label->widget(), &event);
    // A custom type with wParam 4 and lParam 5 is recorded after the menu, in the same notes.
    label->sendNotify("click_select_end", 4, 5);
    ASSERT_EQ(window.notes.size(), 2u);
    EXPECT_EQ(window.notes[0].type, "menu");
    EXPECT_EQ(window.notes[1].type, "click_select_end");
    EXPECT_EQ(window.notes[1].lParam, 5);
}

}  // namespace
}  // namespace norvane::ui::testing

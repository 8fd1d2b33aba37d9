// Working the window's buttons from the keyboard: Tab walks them in the skin's order, Space and
// Return press them as a click does, and the focus is outlined only when it came from the keyboard.
#include "ui_test_support.h"

#include "ui/button.h"
#include "ui/container.h"
#include "ui/edit.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>

namespace norvane::ui::testing {
namespace {

constexpr QRgb kOutlineColour = 0xFF22B8FFu;  // the skins' accent
constexpr QRgb kButtonColour = 0xFF2E3038u;   // "bkcolor" of the fixture's flat button
constexpr QRgb kChosenColour = 0xFF3D8BFDu;   // "selectedbkcolor" of the fixture's tabs
constexpr QRgb kTextColour = 0xFFE8E8EEu;     // the window's text colour

class KeyboardFocusTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        open(window, "XML_MAIN");
    }

    // A key as the person types it: to whatever has the focus.
    static void type(int key, bool autoRepeat = false)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(target, &release);
    }

    // The name of the control whose widget (or native editor) has the focus.
    QString focusedName() const
    {
        const QWidget* focused = QApplication::focusWidget();
        QString name = QStringLiteral("(none)");
        window.root()->forEach([&](Control& control) {
            if (control.widget() != nullptr && (control.widget() == focused || control.widget()->isAncestorOf(focused))) {
                name = control.name();
            }
        });
        return name;
    }

    void tabTo(const QString& name)
    {
        for (int presses = 0; presses < 20 && focusedName() != name; ++presses) type(Qt::Key_Tab);
        ASSERT_EQ(focusedName(), name);
    }

    // The colour at a point of a control's top edge, halfway along it, as the window draws it.
    QRgb topEdgeOf(const QString& name, int depth = 0) const
    {
        const QWidget* widget = window.findControl(name)->widget();
        const QPoint point = widget->mapTo(window.widget(), QPoint(widget->width() / 2, depth));
        return window.widget()->grab().toImage().pixel(point);
    }

    RecordingWindow window;
};

TEST_F(KeyboardFocusTest, TabWalksTheButtonsInSkinOrderSkippingDisabledOnes)
{
    const struct {
        const char* disabled;
        QStringList order;
    } cases[] = {
        {"", {"closebtn", "tab_0", "tab_1", "ok_btn", "image_btn", "check_a", "name_edit"}},
        {"image_btn", {"closebtn", "tab_0", "tab_1", "ok_btn", "check_a", "name_edit"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.disabled);
        window.widget()->setFocus(Qt::OtherFocusReason);
        if (*testCase.disabled != 0) window.findControl(testCase.disabled)->setEnabled(false);
        QStringList walked;
        for (int step = 0; step < testCase.order.size(); ++step) {
            type(Qt::Key_Tab);
            walked.append(focusedName());
        }
        EXPECT_EQ(walked, testCase.order);
        // Backtab walks back the same way.
        QStringList back;
        for (int step = 1; step < testCase.order.size(); ++step) {
            type(Qt::Key_Backtab);
            back.prepend(focusedName());
        }
        EXPECT_EQ(back, testCase.order.mid(0, testCase.order.size() - 1));
        if (*testCase.disabled != 0) window.findControl(testCase.disabled)->setEnabled(true);
    }
    // A button added to the built window stops where it stands in the window, not at the end.
    auto added = std::make_unique<Button>();
    added->setName("added_btn");
    added->setFixedWidth(40);
    window.find<Container>("tabs")->insert(1, std::move(added));
    window.widget()->setFocus(Qt::OtherFocusReason);
    QStringList walked;
    for (int step = 0; step < 4; ++step) {
        type(Qt::Key_Tab);
        walked.append(focusedName());
    }
    EXPECT_EQ(walked, QStringList({"closebtn", "tab_0", "added_btn", "tab_1"}));
}

TEST_F(KeyboardFocusTest, SpaceAndReturnPressTheFocusedButtonAsAClickDoes)
{
    for (const int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        window.widget()->setFocus(Qt::OtherFocusReason);
        tabTo("ok_btn");
        window.notes.clear();
        type(key);
        type(key, true);  // held down: still one press
        const auto clicks = window.ofType("click");
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].sender, "ok_btn");
    }

    // An option is chosen and a check box toggled, as by the mouse.
    auto* tab = window.find<Option>("tab_1");
    auto* check = window.find<CheckBox>("check_a");
    tabTo("tab_1");
    type(Qt::Key_Space);
    EXPECT_TRUE(tab->isSelected());
    EXPECT_FALSE(window.find<Option>("tab_0")->isSelected());
    window.find<Option>("tab_0")->activate();  // back to the page with the check box
    tabTo("check_a");
    const bool before = check->isSelected();
    type(Qt::Key_Return);
    EXPECT_NE(check->isSelected(), before);

    // Other keys, and the press keys with a modifier, are left to the window.
    tabTo("ok_btn");
    window.notes.clear();
    type(Qt::Key_Escape);
    type(Qt::Key_A);
    QKeyEvent controlSpace(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &controlSpace);
    EXPECT_FALSE(controlSpace.isAccepted());
    EXPECT_TRUE(window.ofType("click").empty());
}

TEST_F(KeyboardFocusTest, OnlyFocusFromTheKeyboardIsOutlined)
{
    EXPECT_EQ(topEdgeOf("ok_btn"), kButtonColour);

    // Clicking does not focus a button, so nothing is outlined.
    click(window.findControl("ok_btn"));
    EXPECT_FALSE(window.findControl("ok_btn")->widget()->hasFocus());
    EXPECT_EQ(topEdgeOf("ok_btn"), kButtonColour);

    // Qt passes the focus on as if by Tab when the focused control is hidden or disabled; after a
    // mouse action that is not the keyboard's doing.
    window.findControl("ok_btn")->widget()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(topEdgeOf("ok_btn"), kButtonColour);

    window.widget()->setFocus(Qt::OtherFocusReason);
    tabTo("ok_btn");
    EXPECT_EQ(topEdgeOf("ok_btn", 0), kOutlineColour);
    EXPECT_EQ(topEdgeOf("ok_btn", 1), kOutlineColour);
    EXPECT_EQ(topEdgeOf("ok_btn", 3), kButtonColour);  // an outline, not a fill

    // A click on another button takes the focus and its outline away, and presses only that button.
    window.notes.clear();
    click(window.findControl("tab_1"));
    EXPECT_EQ(topEdgeOf("ok_btn"), kButtonColour);
    type(Qt::Key_Space);
    ASSERT_EQ(window.ofType("click").size(), 1u);
    EXPECT_EQ(window.ofType("click")[0].sender, "tab_1");

    // On a background of nearly the outline's colour (the chosen tab), the outline takes the text colour.
    window.find<Option>("tab_0")->activate();
    window.widget()->setFocus(Qt::OtherFocusReason);
    tabTo("tab_0");
    EXPECT_EQ(topEdgeOf("tab_0", 1), kTextColour);
    type(Qt::Key_Tab);
    EXPECT_EQ(topEdgeOf("tab_0", 1), kChosenColour);
}

}  // namespace
}  // namespace norvane::ui::testing

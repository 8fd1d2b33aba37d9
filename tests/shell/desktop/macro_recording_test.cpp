// Macro recording in the real main window over the simulated keyboard, on a private X server:
// xdotool presses the keys and clicks the buttons, the input hooks take them from the desktop.
#include "../macro_page_test.h"
#include "../message_box_answers.h"

#include "shell/profile_commands.h"
#include "ui/edit.h"

#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include <X11/Xlib.h>

#include <cstdlib>

namespace norvane {
namespace {

constexpr std::size_t kKeyA = 64;
const QString kStart = QStringLiteral("macro_btn_starredio");
const QString kStop = QStringLiteral("macro_btn_stopredio");

// Whether another client could take the keyboard now: no grab of this program is left.
bool keyboardFree()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const int status = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XCloseDisplay(display);
    return status == GrabSuccess;
}

class MacroRecordingTest : public test::MacroPageTest {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no Xvfb server could be started";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is missing";
        MacroPageTest::SetUp();
    }

    void openEmptyMacro()
    {
        openMacroPage();
        createMacros({{"recorded", {}}});
        selectMacro(0);
        test::processEventsUntil([] { return false; }, 200);  // the window is mapped and laid out
    }

    // Runs xdotool while this thread goes on handling events, so that each event is taken when
    // it happens, as from a user.
    static void xdotool(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral("xdotool"), arguments);
        ASSERT_TRUE(process.waitForStarted(5000));
        ASSERT_TRUE(test::processEventsUntil([&] { return process.state() == QProcess::NotRunning; }, 10000));
        ASSERT_EQ(process.exitCode(), 0);
    }

    // Clicks the middle of a control of the macro page with the desktop's pointer.
    void clickOnScreen(const QString& name)
    {
        const ui::Control* control = editor()->findControl(name);
        ASSERT_TRUE(control != nullptr && control->widget() != nullptr && control->widget()->isVisible()) << name.toStdString();
        const QPoint centre = control->widget()->mapToGlobal(control->widget()->rect().center());
        xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()), QStringLiteral("click"),
                 QStringLiteral("1")});
    }

    void startOnScreen()
    {
        clickOnScreen(kStart);
        ASSERT_TRUE(test::processEventsUntil([&] { return editor()->isRecording(); }));
    }

    void stopOnScreen()
    {
        clickOnScreen(kStop);
        ASSERT_TRUE(test::processEventsUntil([&] { return !editor()->isRecording(); }));
    }

    // Waits for the rows, then a moment more for any that should not come.
    bool rowsArrive(std::size_t count)
    {
        const bool arrived = test::processEventsUntil([&] { return editor()->rows().size() >= count; }, 5000);
        test::processEventsUntil([] { return false; }, 200);
        return arrived;
    }
};

TEST_F(MacroRecordingTest, APauseLandsInThePressRowAndAHeldKeyGivesOnePressAndOneRelease)
{
    openEmptyMacro();
    startOnScreen();
    EXPECT_FALSE(keyboardFree());
    // The repeated presses are what the desktop sends while a key is held.
    xdotool({"keydown", "a", "sleep", "0.3", "keydown", "a", "keydown", "a", "sleep", "0.5", "keyup", "a"});
    ASSERT_TRUE(rowsArrive(2));
    const std::vector<MacroEvent> rows = editor()->rows().events();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].type, MacroEventType::Key);
    EXPECT_EQ(rows[0].button, 0x04);
    EXPECT_TRUE(rows[0].down);
    // 800 ms passed between the press and the release; a loaded machine may see them closer.
    EXPECT_GE(rows[0].delay, 400);
    EXPECT_LE(rows[0].delay, 5000);
    EXPECT_EQ(rows[1], test::keyEvent(0x04, false, 0));

    // The click on the stop button ends the recording and is not recorded.
    stopOnScreen();
    EXPECT_EQ(editor()->rows().events(), rows);
    EXPECT_EQ(savedEvents(0), rows);
    EXPECT_TRUE(keyboardFree());
}

TEST_F(MacroRecordingTest, TheFixedDelayGoesIntoEveryRow)
{
    openEmptyMacro();
    editor()->find<ui::Option>(QStringLiteral("macro_check_time"))->setSelected(true);
    editor()->find<ui::Edit>(QStringLiteral("macro_fixed_time_edit"))->setText(QStringLiteral("80"));
    startOnScreen();
    xdotool({"key", "a"});
    ASSERT_TRUE(rowsArrive(2));
    stopOnScreen();
    EXPECT_EQ(savedEvents(0), (std::vector<MacroEvent>{test::keyEvent(0x04, true, 80), test::keyEvent(0x04, false, 80)}));
}

TEST_F(MacroRecordingTest, MouseButtonsAreRecordedWhereverTheyArePressed)
{
    openEmptyMacro();
    startOnScreen();
    xdotool({"mousemove", "5", "5", "click", "3"});
    ASSERT_TRUE(rowsArrive(2));
    stopOnScreen();
    const std::vector<MacroEvent> saved = savedEvents(0);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].type, MacroEventType::MouseButton);
    EXPECT_EQ(saved[0].button, 2);
    EXPECT_TRUE(saved[0].down);
    EXPECT_EQ(saved[1], (MacroEvent{MacroEventType::MouseButton, 2, false, 0}));
}

TEST_F(MacroRecordingTest, ARecordedMacroOnAKeyReachesTheKeyboardsMacroMemory)
{
    openEmptyMacro();
    startOnScreen();
    xdotool({"key", "b", "key", "Return"});
    ASSERT_TRUE(rowsArrive(4));
    stopOnScreen();
    const std::vector<MacroEvent> recorded = savedEvents(0);
    ASSERT_EQ(recorded.size(), 4u);

    std::vector<KeyEntry> keys = keyboardDevice()->KeyList();
    keys[kKeyA].assignment = KeyCode{0x70, 0, 0};
    keyboardDevice()->SetKeyList(keys);
    // What "key_butt_prosave" runs after saving the profile.
    ASSERT_TRUE(window->profileCommands().writeProfileToDevice(*keyboardDevice()));
    EXPECT_TRUE(macroMemoryHolds({macroImageEvents(recorded)}));
    EXPECT_EQ(keyTableCode(kKeyA), (KeyCode{0x70, 0, 0}));
}

TEST_F(MacroRecordingTest, AKeyboardHeldByAnotherProgramIsReportedInsteadOfRecorded)
{
    openEmptyMacro();
    QProcess holder;
    holder.start(QStringLiteral(NORVANE_X11_WITNESS), {QStringLiteral("--grab")});
    ASSERT_TRUE(holder.waitForStarted(5000));
    ASSERT_TRUE(test::processEventsUntil([&] {
        holder.waitForReadyRead(10);
        return holder.readAllStandardOutput().contains("ready");
    }, 5000));

    {
        test::MessageBoxAnswers boxes;
        click(kStart);
        EXPECT_EQ(boxes.shownTexts, std::vector<QString>{QString::fromLatin1(MacroEditorBridge::kKeyboardTakenTextKey)});
    }
    EXPECT_FALSE(editor()->isRecording());
    EXPECT_TRUE(editor()->findControl(kStart)->isVisible());
    EXPECT_FALSE(editor()->findControl(kStop)->isVisible());
    EXPECT_TRUE(window->findControl(QStringLiteral("device_select_layout"))->isEnabled());
    holder.closeWriteChannel();
    holder.waitForFinished(5000);
}

TEST_F(MacroRecordingTest, TheRecordingEndsWithItsDeviceAndWithTheWindow)
{
    openEmptyMacro();
    startOnScreen();
    const CMacroControlUI* recorder = editor();
    keyboard().unplug(sim::Link::Wired);
    ASSERT_TRUE(test::processEventsUntil([&] { return !recorder->isRecording(); }));
    EXPECT_TRUE(keyboardFree());

    keyboard().plug(sim::Link::Wired);
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 1; }, 5000));
    page()->selectFunctionTab(1);
    selectMacro(0);
    test::processEventsUntil([] { return false; }, 200);
    startOnScreen();
    window.reset();
    EXPECT_TRUE(keyboardFree());
}

}  // namespace
}  // namespace norvane

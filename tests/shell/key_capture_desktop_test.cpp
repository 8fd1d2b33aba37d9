// Key capture on a real X server: the program's window on the simulated keyboard, the capture
// field clicked and a key pressed with xdotool, as a user does. Run under xvfb-run with the xcb
// platform (see CMakeLists.txt).
#include "key_editor_window_test.h"

#include "editors/key_assignment_rules.h"
#include "ui/edit.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QWidget>

namespace norvane {
namespace {

using test::processEventsUntil;

constexpr size_t kF12 = 12;
// The X server and the window answer in their own time on a loaded machine.
constexpr int kDesktopWaitMs = 10000;

// Runs xdotool and waits for it; false when it failed.
bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

using KeyCaptureDesktopTest = test::KeyEditorWindowTest;

TEST_F(KeyCaptureDesktopTest, PressedKeyBecomesTheAssignment)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The key page, key F12, and the function "another key".
    openKey(kF12);
    chooseFunction(kKeyboardKeyCategory);
    QLineEdit* field = editor->find<ui::Edit>(QStringLiteral("keyset_keyboard_text_edit"))->lineEdit();
    ASSERT_TRUE(processEventsUntil([&] { return field->isVisible(); }, kDesktopWaitMs));

    const QString windowId = QString::number(window->widget()->winId());
    ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId}));
    const QPoint centre = field->mapToGlobal(field->rect().center());
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(processEventsUntil([&] { return field->hasFocus(); }, kDesktopWaitMs));

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("a")}));
    const auto keyboardHolds = [&](std::array<uint8_t, 3> code) {
        return processEventsUntil([&] { return keyboardCodeOf(kF12) == code; }, kDesktopWaitMs);
    };
    EXPECT_TRUE(keyboardHolds({0x20, 0x00, 0x04}));
    EXPECT_EQ(field->text(), QStringLiteral("A"));
    EXPECT_EQ(keyboardDevice()->KeyList()[kF12].assignment, (KeyCode{0x20, 0x00, 0x04}));

    // Right Ctrl, an extended key, is told from the left one.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Control_R")}));
    EXPECT_TRUE(keyboardHolds({0x20, 0x10, 0x00}));
}

}  // namespace
}  // namespace norvane

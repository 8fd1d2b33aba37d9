/*
 * Checks CDeviceHook when its capture reaches only this program's windows. Keys and clicks that Qt
 * hands to the test window become registered hook messages, sent to a HookReceiver with
 * Windows-style key and mouse records. The fixture fills one window with an InputWitness, so the
 * tests can see what the hook takes from the widgets: taken keys never reach them except the three
 * lock keys, while clicks still do. Because typeKey and click send their events synchronously, the
 * receiver's calls are complete when they return. Each installHooks replaces the previous mode,
 * and both uninstallHooks and the hook's destruction stop the reports.
 */
#include "editors/input_hooks/device_hook.h"
#include "hook_receiver.h"

#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace norvane {
namespace {

using test::HookCall;

// XKB key codes (evdev + 8), as X11 and Wayland give them to Qt.
constexpr quint32 kKeycodeA = 38;
// These three lock keys are the ones a taken keyboard still passes on to the widgets.
constexpr quint32 kKeycodeCapsLock = 66;
constexpr quint32 kKeycodeNumLock = 77;
constexpr quint32 kKeycodeScrollLock = 78;

// A widget of this program that keeps the keys and buttons it gets.
class InputWitness : public QWidget {
public:
    std::vector<quint32> keysPressed;
    int buttonsPressed = 0;

    // Strong focus lets setFocus in SetUp give this widget the keyboard, so keys the hook leaves
    // alone land here.
    InputWitness() { setFocusPolicy(Qt::StrongFocus); }

protected:
    // Keeps the native scan code, which typeKey fills with the XKB key code, so entries compare
    // directly with the constants above.
    void keyPressEvent(QKeyEvent* event) override { keysPressed.push_back(event->nativeScanCode()); }
    void mousePressEvent(QMouseEvent*) override { ++buttonsPressed; }
};

class FocusedWindowHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layout puts the witness under the window, and zero margins make it cover the whole
        // window, so a click at (30, 40) hits it.
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(witness);
        window.setGeometry(100, 50, 300, 200);
        window.show();
        window.activateWindow();
        // The test stops here if the window never becomes active, since the focus set next and the
        // key delivery depend on it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        witness->setFocus();
    }

    void TearDown() override { hook.uninstallHooks(); }

    // A key as the desktop hands it to the focused window.
    void typeKey(quint32 keycode)
    {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // The native virtual key and modifiers are left at 0 and the Qt key is unknown, so
            // only the key code tells the hook which key this is.
            QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, keycode, 0, 0);
            // Sent to the QWindow rather than to the widget, as the platform delivers it; the call
            // is synchronous, so the hook and the receiver have acted before it returns.
            QCoreApplication::sendEvent(window.windowHandle(), &event);
        }
    }

    // Press and release at window coordinates (30, 40), inside the witness.
    void click() { QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40)); }

    test::HookReceiver receiver;
    QWidget window;
    // Created without a parent; SetUp's layout puts it under window, which then deletes it.
    InputWitness* witness = new InputWitness;
    // Declared last, so it is destroyed first, before the window and the receiver it reports to.
    CDeviceHook hook;
};

TEST_F(FocusedWindowHooksTest, TakenKeysReachTheReceiverAndNoWidgetButTheLockKeysGoOn)
{
    EXPECT_EQ(hook.captureScope(), CaptureScope::FocusedWindow);
    // The third argument turns the keyboard hook on; with false, keys are neither reported nor
    // taken, as the test without the keyboard hook shows.
    ASSERT_TRUE(hook.installHooks(kHookModeRecordAppend, receiver.id(), true, true));
    typeKey(kKeycodeA);
    ASSERT_EQ(receiver.calls.size(), 2u);
    for (const HookCall& call : receiver.calls) EXPECT_EQ(call.name, "WM_HOOK_KEY_KBMACRO_MSG");
    EXPECT_EQ(receiver.calls[0].wParam, WM_KEYDOWN);
    EXPECT_EQ(receiver.calls[1].wParam, WM_KEYUP);
    EXPECT_EQ(receiver.calls[0].key.vkCode, uint32_t{'A'});
    // 0x1E is the set-1 scan code of A, so the hook turns the XKB key code into a PC scan code.
    EXPECT_EQ(receiver.calls[0].key.scanCode, 0x1Eu);
    EXPECT_EQ(receiver.calls[1].key.flags, LLKHF_UP);
    EXPECT_TRUE(witness->keysPressed.empty());

    receiver.calls.clear();
    typeKey(kKeycodeCapsLock);
    typeKey(kKeycodeNumLock);
    typeKey(kKeycodeScrollLock);
    // The lock keys are still reported, a press and a release each, and still reach the widget.
    EXPECT_EQ(receiver.calls.size(), 6u);
    EXPECT_EQ(witness->keysPressed, (std::vector<quint32>{kKeycodeCapsLock, kKeycodeNumLock, kKeycodeScrollLock}));

    hook.uninstallHooks();
    receiver.calls.clear();
    // After uninstallHooks the same key goes to the widget again and nothing is reported.
    typeKey(kKeycodeA);
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_EQ(witness->keysPressed.back(), kKeycodeA);
}

TEST_F(FocusedWindowHooksTest, ButtonsReachTheReceiverInScreenCoordinatesAndStillTheWidgets)
{
    ASSERT_TRUE(hook.installHooks(kHookModeRecordBefore, receiver.id(), true, true));
    click();
    ASSERT_EQ(receiver.calls.size(), 2u);
    EXPECT_EQ(receiver.calls[0].name, "WM_HOOK_KEY_MSMACROPREVIOUS_MSG");
    EXPECT_EQ(receiver.calls[0].wParam, WM_LBUTTONDOWN);
    EXPECT_EQ(receiver.calls[1].wParam, WM_LBUTTONUP);
    // The record holds screen coordinates, so the expected point is the click position mapped out
    // of the window.
    const QPoint screen = window.mapToGlobal(QPoint(30, 40));
    EXPECT_EQ(receiver.calls[0].button.x, screen.x());
    EXPECT_EQ(receiver.calls[0].button.y, screen.y());
    // The click is reported, and the widget still gets it.
    EXPECT_EQ(witness->buttonsPressed, 1);
}

struct ModeCase {
    HookMode mode;
    const char* keyMessage;     // empty: keys are kept but not reported
    const char* buttonMessage;  // empty: buttons are not reported
};

// Each installation replaces the mode of the one before, without an uninstall in between.
TEST_F(FocusedWindowHooksTest, TheModeChoosesTheMessagesAndEveryModeKeepsTheKeys)
{
    // Mode 64 is none of the named modes: nothing is reported, yet keys are still kept from the
    // widgets. The repeated RecordAppend shows that a named mode works again after it.
    const ModeCase cases[] = {
        {kHookModeKeyCapture, "WM_HOOK_KEY_SINGLEKEY_MSG", ""},
        {kHookModeRecordAppend, "WM_HOOK_KEY_KBMACRO_MSG", "WM_HOOK_KEY_MSMACRO_MSG"},
        {kHookModeRecordBefore, "WM_HOOK_KEY_KBMACROPREVIOUS_MSG", "WM_HOOK_KEY_MSMACROPREVIOUS_MSG"},
        {kHookModeRecordAfter, "WM_HOOK_KEY_KBMACROLATER_MSG", "WM_HOOK_KEY_MSMACROLATER_MSG"},
        {kHookModeRecordReplace, "WM_HOOK_KEY_KBMACROSINGLE_MSG", "WM_HOOK_KEY_MSMACROSINGLE_MSG"},
        {64, "", ""},
        {kHookModeRecordAppend, "WM_HOOK_KEY_KBMACRO_MSG", "WM_HOOK_KEY_MSMACRO_MSG"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        receiver.calls.clear();
        ASSERT_TRUE(hook.installHooks(c.mode, receiver.id(), true, true));
        typeKey(kKeycodeA);
        click();
        const std::vector<HookCall> keys = receiver.keyCalls();
        const std::vector<HookCall> buttons = receiver.buttonCalls();
        // A non-empty message name means one press and one release; an empty one means no calls of
        // that kind.
        ASSERT_EQ(keys.size(), *c.keyMessage ? 2u : 0u);
        for (const HookCall& call : keys) EXPECT_EQ(call.name, c.keyMessage);
        ASSERT_EQ(buttons.size(), *c.buttonMessage ? 2u : 0u);
        for (const HookCall& call : buttons) EXPECT_EQ(call.name, c.buttonMessage);
        // Every mode, key capture and the unknown one included, keeps the key from the witness.
        EXPECT_TRUE(witness->keysPressed.empty());
    }
}

TEST_F(FocusedWindowHooksTest, WithoutTheKeyboardHookKeysStayWithTheWidgets)
{
    ASSERT_TRUE(hook.installHooks(kHookModeRecordAppend, receiver.id(), false, true));
    typeKey(kKeycodeA);
    click();
    // With the keyboard hook off, no key calls arrive, but buttons are still reported.
    EXPECT_TRUE(receiver.keyCalls().empty());
    EXPECT_EQ(receiver.buttonCalls().size(), 2u);
    EXPECT_EQ(witness->keysPressed, std::vector<quint32>{kKeycodeA});
}

TEST_F(FocusedWindowHooksTest, TheEndOfTheHookObjectRemovesTheHooks)
{
    {
        // A second hook object; the fixture's own hook stays uninstalled throughout.
        CDeviceHook mainWindowHook;
        ASSERT_TRUE(mainWindowHook.installHooks(kHookModeRecordAppend, receiver.id(), true, true));
    }
    typeKey(kKeycodeA);
    click();
    // Leaving the scope destroyed the hook, so nothing is reported and the key reaches the widget.
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_EQ(witness->keysPressed, std::vector<quint32>{kKeycodeA});
}

}  // namespace
}  // namespace norvane

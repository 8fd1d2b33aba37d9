#include "editors/input_hooks/device_hook.h"
#include "hook_receiver.h"
#include "x11_lock_state.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <cstdlib>
#include <string>
#include <vector>

namespace norvane {
namespace {

using test::HookCall;
using test::processEventsUntil;

// The X key code (evdev + 8) of B.
constexpr int kKeycodeB = 56;

// The other program on the desktop: a window with the input focus that reports what it receives.
class Witness {
public:
    explicit Witness(bool grabKeyboard = false)
    {
        process_.start(QStringLiteral(NORVANE_X11_WITNESS), grabKeyboard ? QStringList{QStringLiteral("--grab")} : QStringList{});
        ready_ = process_.waitForStarted(5000) && waitForLine("ready");
    }
    ~Witness()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    bool ready() const { return ready_; }

    std::vector<std::string> lines()
    {
        buffer_ += process_.readAllStandardOutput().toStdString();
        std::vector<std::string> complete;
        std::size_t start = 0;
        for (std::size_t end; (end = buffer_.find('\n', start)) != std::string::npos; start = end + 1) {
            complete.push_back(buffer_.substr(start, end - start));
        }
        return complete;
    }

    std::vector<std::string> linesStartingWith(const std::string& prefix)
    {
        std::vector<std::string> found;
        for (const std::string& line : lines()) {
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        }
        return found;
    }

    bool waitForLine(const std::string& line)
    {
        return processEventsUntil([&] {
            process_.waitForReadyRead(10);
            const std::vector<std::string> all = lines();
            return std::find(all.begin(), all.end(), line) != all.end();
        });
    }

private:
    QProcess process_;
    std::string buffer_;
    bool ready_ = false;
};

class X11HooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no Xvfb server could be started";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is missing";
    }

    void TearDown() override { hook.uninstallHooks(); }

    static void xdotool(const QStringList& arguments) { ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0); }

    bool waitForCalls(std::size_t count)
    {
        return processEventsUntil([&] { return receiver.calls.size() >= count; });
    }

    // xdotool releases a modifier (Alt, Caps Lock, Num Lock) a second time after the key, which a
    // keyboard never does. The receiver's key calls without such repeated releases, once `count`
    // are there and the stragglers had a moment to arrive.
    std::vector<HookCall> keyboardLikeCalls(std::size_t count)
    {
        std::vector<HookCall> kept;
        const auto collect = [&] {
            kept.clear();
            std::set<std::pair<uint32_t, uint32_t>> down;
            for (const HookCall& call : receiver.calls) {
                const std::pair key{call.key.scanCode, call.key.flags & LLKHF_EXTENDED};
                if (call.wParam == WM_KEYDOWN || call.wParam == WM_SYSKEYDOWN) {
                    down.insert(key);
                } else if (down.erase(key) == 0) {
                    continue;
                }
                kept.push_back(call);
            }
            return kept.size() >= count;
        };
        if (processEventsUntil(collect)) processEventsUntil([] { return false; }, 100);
        collect();
        return kept;
    }

    test::HookReceiver receiver;
    CDeviceHook hook;
};

struct KeyCall {
    uint32_t message;
    uint32_t scanCode;
    bool extended;
};

TEST_F(X11HooksTest, KeysTypedAnywhereReachTheReceiverWithTheirScanCodes)
{
    Witness witness;
    ASSERT_TRUE(witness.ready());
    EXPECT_EQ(hook.captureScope(), CaptureScope::Desktop);
    // A second installation replaces the first, without an uninstall in between.
    ASSERT_TRUE(hook.installHooks(kHookModeKeyCapture, receiver.id(), true, true));
    ASSERT_TRUE(hook.installHooks(kHookModeRecordAppend, receiver.id(), true, true));
    xdotool({"key", "a", "Right", "keydown", "alt", "key", "x", "keyup", "alt"});

    const KeyCall expected[] = {
        {WM_KEYDOWN, 0x1E, false},    {WM_KEYUP, 0x1E, false},      {WM_KEYDOWN, 0x4D, true}, {WM_KEYUP, 0x4D, true},
        {WM_SYSKEYDOWN, 0x38, false}, {WM_SYSKEYDOWN, 0x2D, false}, {WM_SYSKEYUP, 0x2D, false}, {WM_KEYUP, 0x38, false},
    };
    const std::vector<HookCall> calls = keyboardLikeCalls(std::size(expected));
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const HookCall& call = calls[i];
        EXPECT_EQ(call.name, "WM_HOOK_KEY_KBMACRO_MSG");
        EXPECT_EQ(call.wParam, expected[i].message);
        EXPECT_EQ(call.key.scanCode, expected[i].scanCode);
        EXPECT_EQ((call.key.flags & LLKHF_EXTENDED) != 0, expected[i].extended);
    }
    EXPECT_EQ(calls[0].key.vkCode, uint32_t{'A'});
}

TEST_F(X11HooksTest, TakenKeysReachNoOtherProgramWhileTheLockKeysStillToggle)
{
    Witness witness;
    ASSERT_TRUE(witness.ready());
    const std::optional<test::LockState> before = test::readLockState();
    ASSERT_TRUE(before);

    ASSERT_TRUE(hook.installHooks(kHookModeKeyCapture, receiver.id(), true, true));
    xdotool({"key", "a", "Caps_Lock", "Num_Lock"});
    const std::vector<HookCall> calls = keyboardLikeCalls(6);
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[2].key.vkCode, VK_CAPITAL);
    EXPECT_EQ(calls[4].key.vkCode, VK_NUMLOCK);
    EXPECT_EQ(test::readLockState(), (test::LockState{!before->capsLock, !before->numLock}));

    hook.uninstallHooks();
    xdotool({"key", "b"});
    ASSERT_TRUE(witness.waitForLine("key release " + std::to_string(kKeycodeB)));
    // Keys reach the focused window in order: anything it got during the capture came first.
    EXPECT_EQ(witness.linesStartingWith("key "),
              (std::vector<std::string>{"key press " + std::to_string(kKeycodeB), "key release " + std::to_string(kKeycodeB)}));
    EXPECT_EQ(keyboardLikeCalls(6).size(), 6u);
    // The next test on this server types into a window again.
    xdotool({"key", "Caps_Lock", "Num_Lock"});
}

// The grab must not look like a loss of the focus to this program's own windows, or the key
// capture edit would end the capture as soon as it began.
TEST_F(X11HooksTest, ThisProgramsWindowsKeepTheFocusButGetNoTakenKeys)
{
    QWidget window;
    window.setGeometry(500, 400, 300, 100);
    auto* edit = new QLineEdit(&window);
    int focusLosses = 0;
    struct FocusCounter : QObject {
        int& losses;
        explicit FocusCounter(int& count) : losses(count) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::FocusOut) ++losses;
            return false;
        }
    } counter(focusLosses);
    window.show();
    edit->setFocus();
    xdotool({"windowfocus", "--sync", QString::number(window.winId())});
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == &window && edit->hasFocus(); }));
    edit->installEventFilter(&counter);

    ASSERT_TRUE(hook.installHooks(kHookModeKeyCapture, receiver.id(), true, true));
    xdotool({"key", "a"});
    ASSERT_TRUE(waitForCalls(2));
    // Qt lets a window lose the focus only after a moment in which no focus came back.
    processEventsUntil([] { return false; }, 1000);
    EXPECT_EQ(focusLosses, 0);
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_TRUE(edit->text().isEmpty());

    hook.uninstallHooks();
    xdotool({"key", "b"});
    EXPECT_TRUE(processEventsUntil([&] { return edit->text() == QLatin1String("b"); }));
    EXPECT_EQ(focusLosses, 0);
}

struct ButtonCall {
    uint32_t message;
    uint32_t mouseData;
};

TEST_F(X11HooksTest, ClicksReachTheReceiverWithTheirPositionAndStillTheWindowBelow)
{
    Witness witness;
    ASSERT_TRUE(witness.ready());
    ASSERT_TRUE(hook.installHooks(kHookModeRecordAfter, receiver.id(), true, true));
    xdotool({"mousemove", "150", "120", "click", "1", "click", "3", "click", "2", "click", "8", "click", "9", "click", "4"});

    const ButtonCall expected[] = {
        {WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 0}, {WM_RBUTTONDOWN, 0}, {WM_RBUTTONUP, 0}, {WM_MBUTTONDOWN, 0}, {WM_MBUTTONUP, 0},
        {WM_XBUTTONDOWN, 1u << 16}, {WM_XBUTTONUP, 1u << 16}, {WM_XBUTTONDOWN, 2u << 16}, {WM_XBUTTONUP, 2u << 16},
    };
    ASSERT_TRUE(waitForCalls(std::size(expected)));
    // The wheel (button 4) is no button for the hooks; the witness's lines show it came last.
    ASSERT_TRUE(witness.waitForLine("button release 4 150 120"));
    processEventsUntil([] { return false; }, 100);
    ASSERT_EQ(receiver.calls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const HookCall& call = receiver.calls[i];
        EXPECT_EQ(call.name, "WM_HOOK_KEY_MSMACROLATER_MSG");
        EXPECT_EQ(call.wParam, expected[i].message);
        EXPECT_EQ(call.button.mouseData, expected[i].mouseData);
        EXPECT_EQ(call.button.x, 150);
        EXPECT_EQ(call.button.y, 120);
    }
    EXPECT_EQ(witness.linesStartingWith("button press").size(), 6u);

    // Key capture reports no buttons: the key typed after the click is the next call.
    receiver.calls.clear();
    ASSERT_TRUE(hook.installHooks(kHookModeKeyCapture, receiver.id(), true, true));
    xdotool({"click", "1", "key", "a"});
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(receiver.calls[0].name, "WM_HOOK_KEY_SINGLEKEY_MSG");
    EXPECT_EQ(receiver.calls[0].wParam, WM_KEYDOWN);
}

TEST_F(X11HooksTest, AKeyboardHeldByAnotherProgramMakesTheInstallationFail)
{
    {
        Witness holder(true);
        ASSERT_TRUE(holder.ready());
        ASSERT_EQ(holder.linesStartingWith("grab").front(), "grab 0");
        EXPECT_FALSE(hook.installHooks(kHookModeRecordAppend, receiver.id(), true, true));
    }
    EXPECT_TRUE(hook.installHooks(kHookModeRecordAppend, receiver.id(), true, true));
}

// The key editor ends the capture from inside the handler of the key it captured. xdotool runs
// while this thread waits, so all its keys reach the grab before the first is handled: the ones
// queued behind it must not reach the receiver once the capture has ended.
TEST_F(X11HooksTest, TheReceiverMayEndTheCaptureWhileItHandlesAKey)
{
    Witness witness;
    ASSERT_TRUE(witness.ready());
    receiver.onCall = [&](const HookCall&) { hook.uninstallHooks(); };
    ASSERT_TRUE(hook.installHooks(kHookModeKeyCapture, receiver.id(), true, true));
    xdotool({"key", "a", "b"});
    ASSERT_TRUE(waitForCalls(1));
    processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(receiver.calls.size(), 1u);

    xdotool({"key", "b"});
    ASSERT_TRUE(witness.waitForLine("key release " + std::to_string(kKeycodeB)));
    EXPECT_EQ(witness.linesStartingWith("key press"), std::vector<std::string>{"key press " + std::to_string(kKeycodeB)});

    receiver.onCall = nullptr;
    receiver.calls.clear();
    ASSERT_TRUE(hook.installHooks(kHookModeRecordAppend, receiver.id(), true, true));
    xdotool({"key", "a"});
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_EQ(receiver.calls[0].key.scanCode, 0x1Eu);
    EXPECT_EQ(witness.linesStartingWith("key press").size(), 1u);
}

}  // namespace
}  // namespace norvane

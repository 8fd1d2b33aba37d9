/*
 * Tests of the main window, driven through its own entry points: button activation, menu-click and
 * tray messages, registered messages and desktop closes. They check visibility, the debug log,
 * broadcasts seen by another endpoint, and message boxes. MainWndTest builds each window on a
 * fixed 1366x768 desktop with a chosen tray availability, with settings under a scratch folder,
 * and waits until it is visible. The window's responses arrive through events, timers or other
 * threads, so the tests spin the loop with processEventsUntil or runMessageLoopAround before
 * checking.
 */
#include "shell/main_wnd.h"

#include "fixture_skin_test.h"
#include "message_box_answers.h"
#include "notice_collector.h"
#include "platform/debug_log.h"
#include "platform/message_endpoint.h"
#include "platform/stored_file_problems.h"
#include "shell/about_wnd.h"
#include "ui/button.h"
#include "ui/popup_menu.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace norvane {
namespace {

class MainWndTest : public test::FixtureSkinTest {
protected:
    // A main window as the program makes it, shown by its preparation.
    std::unique_ptr<CMainWnd> openMainWindow(bool trayAvailable = true)
    {
        // Settings and languages come from the scratch folder, so each window starts from that
        // folder's files. Only tray availability differs between calls.
        auto window = std::make_unique<CMainWnd>(
            test::fixtureLanguages(settings),
            CMainWnd::Desktop{[] { return QRect(0, 0, 1366, 768); }, [trayAvailable] { return trayAvailable; }, test::captureProgramStandIn()});
        // A failed create() is recorded as a failure but does not stop the test, so the caller
        // still receives the window.
        EXPECT_TRUE(window->create().ok());
        EXPECT_TRUE(test::processEventsUntil([&] { return window->isVisible(); }));
        return window;
    }

    // Activates the button directly, the same entry point a user's click reaches, without
    // synthesising mouse events.
    static void click(CMainWnd& window, const char* name)
    {
        window.find<ui::Button>(QString::fromLatin1(name))->activate();
    }

    static void chooseFromMenu(CMainWnd& window, const char* name)
    {
        // Sends the message a popup menu item click sends, with only the item's name filled in, so
        // the window must act on the name.
        ui::MenuItemInfo item;
        item.name = QString::fromLatin1(name);
        window.sendMessage(ui::kMenuClickMessage, reinterpret_cast<intptr_t>(&item));
    }

    test::ScratchFolder settings;
};

TEST_F(MainWndTest, PreparationShowsTheWindowWithTheNoDeviceNoticeAndStoresTheFirstLanguage)
{
    auto window = openMainWindow();
    EXPECT_TRUE(window->findControl(QStringLiteral("No_device_Link"))->isVisible());
    EXPECT_EQ(window->languageIndex(), 0);
    // Language index 0 is stored in the settings as the number 1033, not as the position.
    EXPECT_EQ(SettingsFile(settings.file("settings.json")).readNumber("LANGUAGE"), 1033);
    EXPECT_EQ(window->screenSize(), QSize(1366, 768));
}

// "closebtn" (and the no-device notice's button) hide to the tray; on a desktop without a tray they
// minimise, since a hidden window could not be reached there. Neither ends the program, and a second
// start brings the window back.
TEST_F(MainWndTest, HidingButtonsNeverEndTheProgram)
{
    // All four combinations run, each on a fresh window, so one case's hidden or minimised state
    // cannot carry into the next.
    for (const bool tray : {true, false}) {
        for (const char* button : {"closebtn", "nodevice_ok_btn"}) {
            SCOPED_TRACE(std::string(button) + (tray ? " with a tray" : " without a tray"));
            auto window = openMainWindow(tray);
            DebugLogCapture log;
            click(*window, button);
            QCoreApplication::processEvents();
            EXPECT_EQ(window->isVisible(), !tray);
            EXPECT_EQ(window->isMinimized(), !tray);
            EXPECT_FALSE(log.contains("退出测试"));

            // The instance message with lParam 1 is the second start. The window must come back
            // shown and restored, and the log must hold the line with this window's instance id.
            window->sendMessage(static_cast<int>(window->messages().instance), 0, 1);
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(window->isMinimized());
            EXPECT_TRUE(log.contains(QStringLiteral("软件标示 %1，0d1d").arg(window->messages().instance).toStdString()));
        }
    }
}

TEST_F(MainWndTest, DesktopCloseHidesToTheTrayOrEndsTheProgramWithoutOne)
{
    auto withTray = openMainWindow(true);
    DebugLogCapture log;
    // Closing the widget as the desktop would. With a tray the window only hides, and the exit
    // line the tests look for stays out of the log.
    withTray->widget()->close();
    EXPECT_FALSE(withTray->isVisible());
    EXPECT_FALSE(log.contains("退出测试"));
    withTray.reset();

    auto withoutTray = openMainWindow(false);
    // Without a tray the close ends the program. runMessageLoopAround returns the loop's exit
    // code, expected 0, and the exit line appears in the same capture, which has run since before
    // the first window.
    EXPECT_EQ(test::runMessageLoopAround([&] { withoutTray->widget()->close(); }), 0);
    EXPECT_FALSE(withoutTray->isVisible());
    EXPECT_TRUE(log.contains("退出测试"));
}

TEST_F(MainWndTest, TrayLeftClickHidesAVisibleWindowAndShowsAHiddenOne)
{
    auto window = openMainWindow();
    // Two identical left-button-up notifications toggle visibility. After the second one the
    // window must again have its scaled size.
    window->sendMessage(ui::kTrayIconMessage, 0, ui::kTrayLeftButtonUp);
    EXPECT_FALSE(window->isVisible());
    window->sendMessage(ui::kTrayIconMessage, 0, ui::kTrayLeftButtonUp);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry().size(), CMainWnd::kScaledSize);
}

TEST_F(MainWndTest, TrayRightClickOpensTheTrayMenu)
{
    auto window = openMainWindow();
    window->sendMessage(ui::kTrayIconMessage, 0, ui::kTrayRightButtonUp);
    // The tray menu is a popup widget, so the test waits for one to become active and closes it
    // before the window goes away.
    ASSERT_TRUE(test::processEventsUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    QApplication::activePopupWidget()->close();
}

TEST_F(MainWndTest, LightControlSetTakesOnlyWParamOneWithAStateOfZeroOrOne)
{
    auto window = openMainWindow();
    struct Step {
        intptr_t wParam;
        intptr_t lParam;
        int enabled;
        const char* text;
    };
    // Lighting starts off at step 1. Steps 2 and 3 send lParam 1 with wParam 0 and 2, and lighting
    // stays off, so those are ignored. Step 4, with wParam 1, turns it on. At step 5 lighting
    // stays on.
    const Step steps[] = {
        {1, 0, 0, "Lighting: off"}, {0, 1, 0, "Lighting: off"}, {2, 1, 0, "Lighting: off"},
        {1, 1, 1, "Lighting: on"},  {1, 7, 1, "Lighting: on"},
    };
    const int message = static_cast<int>(window->messages().lightControlSet);
    for (const Step& step : steps) {
        SCOPED_TRACE(QStringLiteral("wParam %1 lParam %2").arg(step.wParam).arg(step.lParam).toStdString());
        window->sendMessage(message, step.wParam, step.lParam);
        EXPECT_EQ(window->controlLightEnabled(), step.enabled);
        EXPECT_EQ(window->findControl(QStringLiteral("control_light_status"))->text(), QString::fromUtf8(step.text));
    }
}

TEST_F(MainWndTest, LightStatusClickTogglesAndTellsOtherPrograms)
{
    std::mutex mutex;
    std::vector<int64_t> states;
    const uint32_t stateMessage = registerShellMessages().lightControlState;
    MessageEndpoint::OpenError error;
    // A separate endpoint collects the lParam of each state broadcast that has wParam 1. The
    // callback and received() both go through one mutex.
    auto listener = MessageEndpoint::open(
        "LightListener", "test",
        [&](const WindowMessage& message) -> int64_t {
            std::lock_guard lock(mutex);
            if (message.message == stateMessage && message.wParam == 1) states.push_back(message.lParam);
            return 0;
        },
        error);
    ASSERT_NE(listener, nullptr);
    auto received = [&] {
        std::lock_guard lock(mutex);
        return states;
    };

    auto window = openMainWindow();
    // The window broadcasts its state once while it is prepared, so the first entry, 1, arrives
    // before any click.
    ASSERT_TRUE(test::processEventsUntil([&] { return received().size() == 1; }));  // at preparation

    // Broadcasts travel on connections of their own, so each is awaited before the next.
    click(*window, "control_light_status");
    EXPECT_EQ(window->controlLightEnabled(), 0);
    ASSERT_TRUE(test::processEventsUntil([&] { return received().size() == 2; }));
    click(*window, "control_light_status");
    EXPECT_EQ(window->controlLightEnabled(), 1);
    EXPECT_EQ(window->findControl(QStringLiteral("control_light_status"))->rawText(), QStringLiteral("控制灯光"));
    ASSERT_TRUE(test::processEventsUntil([&] { return received().size() == 3; }));
    // Preparation gives 1, the first click 0, the second click 1.
    EXPECT_EQ(received(), (std::vector<int64_t>{1, 0, 1}));
}

TEST_F(MainWndTest, AboutOpensOnceWithTheSoftwareVersionAndExitEndsTheProgram)
{
    auto window = openMainWindow();
    int aboutWindows = 0;
    QString versionText;
    DebugLogCapture log;
    std::unique_ptr<QTimer> insideAbout;
    // The timer fires while the first About window is open. The second about_menu there must not
    // make a second CAboutWnd. Choosing exit from inside it ends the whole loop with code 0.
    const int exitCode = test::runMessageLoopAround([&] {
        insideAbout = test::soon([&] {
            // A second "about_menu" while the first About window is open.
            chooseFromMenu(*window, "about_menu");
            for (ui::Window* other : ui::Window::allWindows()) {
                if (auto* about = dynamic_cast<CAboutWnd*>(other)) {
                    ++aboutWindows;
                    versionText = about->findControl(QStringLiteral("software_ver_label"))->text();
                }
            }
            chooseFromMenu(*window, "exit");
        });
        chooseFromMenu(*window, "about_menu");
    });

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(aboutWindows, 1);
    EXPECT_EQ(versionText, QStringLiteral("Version:V0102"));
    EXPECT_FALSE(window->isAboutWindowOpen());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(log.contains("退出测试"));
}

// Without X11 the capture sees only this program's windows; the window says so the first time key
// capture begins, and not again.
TEST_F(MainWndTest, KeyCaptureWhereOnlyThisWindowIsSeenIsExplainedOnce)
{
    ::unsetenv("DISPLAY");
    auto window = openMainWindow();
    test::MessageBoxAnswers boxes;

    // Sending 1 begins capture and 0 ends it. The second begin is followed by 200 ms of events, so
    // a second box would have time to appear before shownTexts is compared.
    window->sendMessage(WM_KEY_CAPTURE_MSG, 1);
    ASSERT_TRUE(test::processEventsUntil([&] { return !boxes.shownTexts.empty(); }));
    window->sendMessage(WM_KEY_CAPTURE_MSG, 0);
    window->sendMessage(WM_KEY_CAPTURE_MSG, 1);
    test::processEventsUntil([] { return false; }, 200);
    window->sendMessage(WM_KEY_CAPTURE_MSG, 0);
    EXPECT_EQ(boxes.shownTexts, std::vector<QString>{QString::fromLatin1(kFocusedWindowCaptureTextKey)});
}

// A file of the user's that the program cannot read is told once, naming the file and why, however
// often it is met; a later one, reported from any thread, is told as it comes.
TEST_F(MainWndTest, UnreadableUserFilesAreToldOnceEach)
{
    // A directory where settings.json is expected makes the read fail as "not a regular file". The
    // check below shows the directory is left in place.
    const std::string unreadable = settings.file("settings.json");
    std::filesystem::create_directory(unreadable);
    const test::NoticeCollector notices;
    auto window = openMainWindow();
    ASSERT_TRUE(test::processEventsUntil([&] { return !notices.texts().empty(); }));
    EXPECT_EQ(notices.texts(), std::vector<QString>{QStringLiteral("Cannot read %1 (not a regular file)").arg(QString::fromStdString(unreadable))});
    EXPECT_TRUE(std::filesystem::is_directory(unreadable));

    // Switching the language away and back reads the settings again, which must not repeat the
    // notice. A problem reported from another thread must still reach the collector.
    window->applyLanguage(1);
    window->applyLanguage(0);
    std::thread([] { reportStoredFileProblem("/elsewhere/p.Json", StoredFileFault::TooBig); }).join();
    ASSERT_TRUE(test::processEventsUntil([&] { return notices.texts().size() == 2; }));
    EXPECT_EQ(notices.texts()[1], QStringLiteral("Cannot read /elsewhere/p.Json (too big)"));
    // Spins 100 ms more, so a late duplicate notice would have time to arrive.
    test::processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(notices.texts().size(), 2u) << "the settings file, read again, is not told again";
}

// Flags the first paint of a widget.
class PaintWatch : public QObject {
public:
    // painted is set on the first Paint event and is never cleared. Returning false from the
    // filter lets each paint go ahead.
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    std::atomic<bool> painted{false};

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// The capture program is not started before the window is on the screen; a start that ends in the
// tray, where no picture comes, starts it at once.
TEST_F(MainWndTest, TheCaptureProgramStartsOnceTheWindowIsDrawnOrTheStartEndsInTheTray)
{
    for (const bool inTray : {false, true}) {
        SCOPED_TRACE(inTray ? "started in the tray" : "shown");
        std::unique_ptr<PaintWatch> watch;
        std::mutex mutex;
        std::vector<bool> drawnAtStarts;
        // Each call records whether the window had painted at that moment and reports this test's
        // own pid as the started process.
        const auto starter = [&](const std::string&) {
            std::lock_guard lock(mutex);
            drawnAtStarts.push_back(watch->painted);
            return std::optional<int64_t>(::getpid());
        };
        auto window = std::make_unique<CMainWnd>(
            test::fixtureLanguages(settings), CMainWnd::Desktop{[] { return QRect(0, 0, 1366, 768); }, [] { return true; }, starter});
        // startInTray is called before create(), and the watch is attached right after create(),
        // before any events run.
        if (inTray) window->startInTray();
        ASSERT_TRUE(window->create().ok());
        watch = std::make_unique<PaintWatch>(window->widget());
        ASSERT_TRUE(test::processEventsUntil([&] {
            std::lock_guard lock(mutex);
            return !drawnAtStarts.empty();
        }));
        {
            std::lock_guard lock(mutex);
            // Only the first start is checked. A shown window must have painted by then, and a
            // start in the tray must not have painted.
            EXPECT_EQ(drawnAtStarts.front(), !inTray);
        }
        EXPECT_EQ(window->isVisible(), !inTray);
        window.reset();
    }
}

}  // namespace
}  // namespace norvane

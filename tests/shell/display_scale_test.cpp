/*
 * Checks the display-scale rules at two levels: acceptedDpiOr96 on its own, fed a table of dpi
 * values, and the whole main window on the fixture skins over a desktop whose monitor size each
 * case sets. Each window case creates the window at its created size and waits for it to show. It
 * then applies the display scale and compares the window's dpi, the global dpi and the final size.
 * The global dpi is shared by all windows, so each case puts it back to 96.
 */
#include "shell/display_scale.h"

#include "fixture_skin_test.h"
#include "platform/debug_log.h"
#include "shell/main_wnd.h"

#include <QWidget>

namespace norvane {
namespace {

TEST(DisplayScaleTest, AcceptedDpiPassesAndAnyOtherFallsBackTo96WithTheLogLine)
{
    struct Case {
        int dpi;
        int expected;
        bool logged;
    };
    // Only 48, 96, 144 and 192 pass through unchanged; 100, 0, -96 and 240 each become 96 and
    // write the given log line.
    const Case cases[] = {{48, 48, false}, {96, 96, false}, {144, 144, false}, {192, 192, false},
                          {100, 96, true}, {0, 96, true},   {-96, 96, true},   {240, 96, true}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.dpi);
        DebugLogCapture log;
        EXPECT_EQ(acceptedDpiOr96(testCase.dpi, "MAIN_WND DPI SET ERROR"), testCase.expected);
        EXPECT_EQ(log.contains("MAIN_WND DPI SET ERROR"), testCase.logged);
    }
}

class MainWindowScaleTest : public test::FixtureSkinTest {};

// The whole step through the main window: the monitor decides the dpi, and the window ends at
// 1000 x 640 skin pixels in that dpi.
TEST_F(MainWindowScaleTest, MonitorSizeChoosesTheDpiOfAllWindows)
{
    struct Case {
        QSize monitor;
        int dpi;
    };
    // 1500 x 1000 stays at 96 while 1501 x 961 gets 144, and 2560 x 960 stays at 96 despite its
    // width, so both sides of the monitor take part in the choice.
    const Case cases[] = {
        {{1920, 1080}, 144}, {{1366, 768}, 96}, {{1500, 1000}, 96}, {{1501, 961}, 144}, {{2560, 960}, 96},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(testCase.monitor.width()).arg(testCase.monitor.height()).toStdString());
        test::ScratchFolder settings;
        CMainWnd window(test::fixtureLanguages(settings),
                        CMainWnd::Desktop{[&] { return QRect(QPoint(0, 0), testCase.monitor); }, [] { return true; },
                                          test::captureProgramStandIn()});
        ASSERT_TRUE(window.create().ok());
        EXPECT_EQ(window.geometry().size(), CMainWnd::kCreatedSize);
        ASSERT_TRUE(test::processEventsUntil([&] { return window.isVisible(); }));

        window.applyDisplayScale();
        EXPECT_EQ(window.displayDpi(), testCase.dpi);
        EXPECT_EQ(ui::Window::globalDpi(), testCase.dpi);
        // The scaled size is multiplied by dpi / 96, so at 144 dpi the window grows by 1.5.
        EXPECT_EQ(window.geometry().size(), CMainWnd::kScaledSize * (testCase.dpi / 96.0));
        EXPECT_EQ(window.root()->widget()->size(), window.geometry().size());
        ui::Window::setGlobalDpi(96);
    }
}

}  // namespace
}  // namespace norvane

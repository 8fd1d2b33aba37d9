/*
 * Tests of the message box. They cover which way of closing a question gives 1, how an unsupported
 * dpi is replaced, which buttons each layout shows, how the title and the text are resolved, and
 * that a box whose skin fails to load is never shown. Each case runs the box modally through
 * showMessage, while a timer that finds the running box answers it.
 */
#include "shell/msg_wnd.h"

#include "fixture_skin_test.h"
#include "platform/debug_log.h"
#include "ui/button.h"

#include <QTimer>
#include <QWidget>

#include <functional>

namespace norvane {
namespace {

class MsgWndTest : public test::FixtureSkinTest {
protected:
    // Shows a question and, once it runs, does `action` to the box; the box's result.
    static int answerQuestion(const std::function<void(CMsgWnd&)>& action, int dpi = 96)
    {
        bool acted = false;
        const auto timer = test::soon([&] {
            for (ui::Window* window : ui::Window::allWindows()) {
                if (auto* box = dynamic_cast<CMsgWnd*>(window); box != nullptr && box->isRunningModal()) {
                    acted = true;
                    action(*box);
                }
            }
        });
        const int result = CMsgWnd::showMessage(nullptr, QString(), QStringLiteral("message_text_1"), dpi, true, CMsgWnd::kQuestion);
        EXPECT_TRUE(acted);
        return result;
    }

    static std::function<void(CMsgWnd&)> click(const char* name)
    {
        return [name](CMsgWnd& box) { box.find<ui::Button>(QString::fromLatin1(name))->activate(); };
    }
};

TEST_F(MsgWndTest, OnlyConfirmGivesOne)
{
    struct Case {
        const char* way;
        std::function<void(CMsgWnd&)> action;
        int expected;
    };
    // Only confirm_btn returns 1. Cancel, the close button, close() with no answer and a desktop
    // close all give 0.
    const Case cases[] = {
        {"confirm_btn", click("confirm_btn"), 1},
        {"cancel_btn", click("cancel_btn"), 0},
        {"closebtn", click("closebtn"), 0},
        {"closed by its owner", [](CMsgWnd& box) { box.close(); }, 0},
        {"closed by the desktop", [](CMsgWnd& box) { box.widget()->close(); }, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.way);
        EXPECT_EQ(answerQuestion(testCase.action), testCase.expected);
    }
}

TEST_F(MsgWndTest, DpiOutsideTheAcceptedValuesIsLoggedAndReplacedBy96)
{
    struct Case {
        int startDpi;
        int requested;
        int expected;
        bool logged;
    };
    // Requesting 100 is logged and becomes 96, whatever the global dpi was before. Requesting 144
    // is kept without a log line. The box's dpi also becomes the global dpi.
    const Case cases[] = {{96, 100, 96, true}, {144, 100, 96, true}, {96, 144, 144, false}, {144, 144, 144, false}};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.requested);
        ui::Window::setGlobalDpi(testCase.startDpi);
        DebugLogCapture log;
        int boxDpi = 0;
        // Closing with no answer makes showMessage return 0, so each case really checks the dpi
        // and the log.
        EXPECT_EQ(answerQuestion([&](CMsgWnd& box) { boxDpi = box.dpi(), box.close(); }, testCase.requested), 0);
        EXPECT_EQ(boxDpi, testCase.expected);
        EXPECT_EQ(ui::Window::globalDpi(), testCase.expected);
        EXPECT_EQ(log.contains("MSG_WND DPI SET ERROR"), testCase.logged);
    }
}

TEST_F(MsgWndTest, LayoutChoosesTheButtonsAndTheTextIsResolvedAsAKey)
{
    // The English language file is loaded so that keys resolve. title_key serves as both title and
    // message, which shows that only the message is looked up: the title stays "title_key" and the
    // text becomes "Title".
    ui::LanguageManager::instance().load(QStringLiteral("lan_en.xml"));
    for (const int layout : {CMsgWnd::kNotice, CMsgWnd::kQuestion}) {
        SCOPED_TRACE(layout);
        CMsgWnd box;
        ASSERT_TRUE(box.prepare(nullptr, QStringLiteral("title_key"), QStringLiteral("title_key"), 96, true, layout).ok());
        EXPECT_TRUE(box.findControl(QStringLiteral("confirm_btn"))->isVisible());
        EXPECT_EQ(box.findControl(QStringLiteral("cancel_btn"))->isVisible(), layout == CMsgWnd::kQuestion);
        // The title is plain text; the message a key of the language file.
        EXPECT_EQ(box.findControl(QStringLiteral("MessageTitle"))->text(), QStringLiteral("title_key"));
        EXPECT_EQ(box.findControl(QStringLiteral("MessageText"))->text(), QStringLiteral("Title"));
    }
}

TEST_F(MsgWndTest, BoxWithABrokenSkinIsNotShownAndRefuses)
{
    // The scratch skin holds the normal res.xml plus a broken layout copied in as msg.xml, so
    // preparing the box fails.
    test::ScratchFolder skin;
    std::filesystem::copy_file(test::fixtureFolder() + "/skin/res.xml", skin.file("res.xml"));
    std::filesystem::copy_file(test::fixtureFolder() + "/skin/broken_main.xml", skin.file("msg.xml"));
    ui::SkinResources::instance().setFolder(QString::fromStdString(skin.path()));

    // The single-shot guard closes any modal window after 500 ms, so a box shown by mistake cannot
    // hang the test. shown records that this happened.
    bool shown = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        for (ui::Window* window : ui::Window::allWindows()) {
            if (window->isRunningModal()) shown = true, window->close();
        }
    });
    guard.start(500);
    // Stderr is captured to check that the loader names the file, the line and the unknown control
    // class.
    testing::internal::CaptureStderr();
    EXPECT_EQ(CMsgWnd::showMessage(nullptr, QString(), QStringLiteral("message_text_1"), 96, true, CMsgWnd::kQuestion), 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(shown);
    EXPECT_NE(errors.find("msg.xml:4: unknown control class 'NoSuchControl'"), std::string::npos) << errors;
}

}  // namespace
}  // namespace norvane

// The main window's settings window: where it opens from each of its three openers, with which
// rows, and the main window's messages about it. On the shipped skins.
#include "online/set_wnd.h"
#include "online/set_wnd_messages.h"
#include "shell/main_wnd.h"
#include "shell_test_support.h"
#include "ui/button.h"
#include "ui/language_manager.h"
#include "ui/popup_menu.h"
#include "ui/skin_resources.h"

#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

namespace norvane {
namespace {

// Each test starts from the shipped skin, no loaded languages and 96 dpi, so sizes are checked in
// plain pixels.
class SettingsWindowLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here stops SetUp, and gtest then skips the test body.
        ASSERT_TRUE(ui::SkinResources::instance().setFolder(QString::fromStdString(test::sourceFolder() + "/skin")).ok());
        ui::LanguageManager::instance().clear();
        ui::Window::setGlobalDpi(96);
        // No update service: the window shows the service as unreachable.
        ::unsetenv("NORVANE_UPDATE_SERVER");
    }
    // Restores the dpi so that a test that changed it cannot affect the next one.
    void TearDown() override { ui::Window::setGlobalDpi(96); }

    // Builds the main window on a 1366×768 monitor, with its settings file in this test's scratch
    // folder and no capture program started; failures are only EXPECTs, so the window is returned
    // even when they fail.
    std::unique_ptr<CMainWnd> openMainWindow()
    {
        auto window = std::make_unique<CMainWnd>(
            LanguageSettings(test::sourceFolder() + "/DefaultData/Language.config", SettingsFile(settings.file("settings.json"))),
            CMainWnd::Desktop{[] { return QRect(0, 0, 1366, 768); }, [] { return true; }, test::captureProgramStandIn()});
        EXPECT_TRUE(window->create().ok());
        EXPECT_TRUE(test::processEventsUntil([&] { return window->isVisible(); }));
        return window;
    }

    test::ScratchFolder settings;
};

TEST_F(SettingsWindowLinkTest, OpensBesideTheMainWindowFromItsButtonAndCentredOtherwise)
{
    enum Opener { Button, TrayMenu, Message };
    for (const Opener opener : {Button, TrayMenu, Message}) {
        SCOPED_TRACE(opener);
        auto window = openMainWindow();
        const QRect main = window->geometry();
        QRect opened;
        size_t rows = 0;
        std::string firstRow;
        // Held outside the loop so that the queued timer lives until the message loop has ended.
        std::unique_ptr<QTimer> inside;
        test::runMessageLoopAround([&] {
            // Queued before the opener runs, so it fires on the loop's next turn, which can fall
            // inside the settings window's own run; it records the window, then closes it so that
            // the opener returns.
            inside = test::soon([&] {
                CSetWnd* settingsWindow = window->settingsWindow().window();
                ASSERT_NE(settingsWindow, nullptr);
                opened = settingsWindow->geometry();
                rows = settingsWindow->session().itemCount();
                firstRow = settingsWindow->session().item(0).row.chipModel;
                // The owner's close, as on a device switch: nothing is under way, so it closes.
                window->closeChildWindows();
            });
            if (opener == Button) {
                window->find<ui::Button>(QStringLiteral("setbtn"))->activate();
            } else if (opener == TrayMenu) {
                ui::MenuItemInfo item;
                item.name = QStringLiteral("setwnd_menu");
                // The item's address travels as the message parameter; it stays valid because
                // sendMessage is handled before this block ends.
                window->sendMessage(ui::kMenuClickMessage, reinterpret_cast<intptr_t>(&item));
            } else {
                window->sendMessage(WM_SHOW_SETWND_MSG);
            }
            // Ends the loop started by runMessageLoopAround before its 5000 ms guard would end it
            // with -1.
            QCoreApplication::exit(0);
        });

        EXPECT_FALSE(window->settingsWindow().isOpen());
        EXPECT_EQ(opened.size(), QSize(630, 500));
        if (opener == Button) {
            // The right edges differ by 85: with the main window at x 100 and width 900, the
            // settings window ends at 915 and starts at 285.
            EXPECT_EQ(opened.x() + opened.width(), main.x() + main.width() - 85);
            EXPECT_EQ(opened.y(), main.y() + 60);
        } else {
            // A distance of up to 2 allows for rounding when the 630×500 window is centred.
            EXPECT_LE((opened.center() - main.center()).manhattanLength(), 2);
        }
        // No device is connected: the software itself is the only row.
        EXPECT_EQ(rows, 1u);
        EXPECT_EQ(firstRow, "ALL");
    }
}

TEST_F(SettingsWindowLinkTest, BadgeAndSettingProgressFollowTheirMessages)
{
    auto window = openMainWindow();
    ui::Control* settingsButton = window->findControl(QStringLiteral("setbtn"));
    ui::Control* progress = window->findControl(QStringLiteral("setting_progress"));
    EXPECT_FALSE(settingsButton->foreImage().isEmpty());
    EXPECT_FALSE(progress->isVisible());

    // Turning off the badge clears the settings button's image, and the progress message shows
    // "setting_progress".
    window->sendMessage(WM_UPDATE_BADGE_OFF_MSG);
    window->sendMessage(WM_SETTING_PROGRESS_MSG);
    EXPECT_TRUE(settingsButton->foreImage().isEmpty());
    EXPECT_TRUE(progress->isVisible());
}

}  // namespace
}  // namespace norvane

// The skins, menu and language files that ship with the program hold what the program's windows
// look up.
#include "shell/device_pages/device_model_pages.h"
#include "shell/language_settings.h"
#include "shell_test_support.h"
#include "ui/language_manager.h"
#include "ui/popup_menu.h"
#include "ui/skin_resources.h"
#include "ui/window.h"

#include <QMenu>
#include <gtest/gtest.h>

#include <filesystem>

namespace norvane {
namespace {

// Points the shared SkinResources singleton at the source tree's "skin" folder before each test,
// so every window below is built from the shipped files.
class ShippedSkinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string folder = test::sourceFolder() + "/skin";
        // Checking for res.xml first turns a missing or misplaced skin folder into a plain
        // assertion failure before setFolder runs.
        ASSERT_TRUE(std::filesystem::exists(folder + "/res.xml"));
        const ui::SkinResult index = ui::SkinResources::instance().setFolder(QString::fromStdString(folder));
        // The describe() text goes into the failure message, so a broken index names its own
        // cause.
        ASSERT_TRUE(index.ok()) << index.describe().toStdString();
        // The global DPI is pinned at 96 for every window built in these tests, whatever screen
        // runs them.
        ui::Window::setGlobalDpi(96);
    }
};

TEST_F(ShippedSkinsTest, EveryWindowSkinBuildsWithTheControlsTheProgramUses)
{
    // One skin, given by resource name or file name, and the control names that must be found in
    // it once it is built.
    struct Case {
        const char* skin;
        std::vector<const char*> controls;
    };
    // Skins are named both bare, as in XML_MAIN, and as file names, as in music.xml, and create
    // must accept both forms.
    const Case cases[] = {
        {"XML_MAIN",
         {"root", "closebtn", "minbtn", "maxbtn", "restorebtn", "skinbtn", "setbtn", "device_select_layout", "device_switch",
          "device_power_switch", "No_device_Link", "nodevice_ok_btn", "control_light_status", "str_test"}},
        {"XML_MSG", {"MessageTitle", "MessageText", "confirm_btn", "cancel_btn", "closebtn"}},
        {"AboutWnd.xml",
         {"closebtn", "maxbtn", "restorebtn", "minbtn", "menubtn", "homepage_btn", "software_ver_label", "text_test"}},
        {"music.xml",
         {"audio_select_tab1", "audio_select_tab2", "audio_select_tab3", "audio_select_tab4", "audio_r_slider", "audio_g_slider",
          "audio_b_slider", "audio_edit_name1", "audio_edit_name2", "audio_edit_name3", "audio_edit_name4", "okbtn", "closebtn"}},
    };
    for (const Case& testCase : cases) {
        // Several skins share control names such as closebtn, so the trace tells which skin a
        // failure belongs to.
        SCOPED_TRACE(testCase.skin);
        ui::Window window;
        const ui::SkinResult result = window.create(QString::fromLatin1(testCase.skin));
        // ASSERT ends the whole test at the first skin that fails to build, and the skins after it
        // are then not checked.
        ASSERT_TRUE(result.ok()) << result.describe().toStdString();
        // With EXPECT, the loop reports each missing control by name and goes on through the rest
        // of the list.
        for (const char* name : testCase.controls) EXPECT_NE(window.findControl(QString::fromLatin1(name)), nullptr) << name;
    }
}

TEST_F(ShippedSkinsTest, TrayMenuHoldsItsCommands)
{
    ui::Window owner;
    // The popup menu needs an owner window, and the small message skin is enough for that.
    ASSERT_TRUE(owner.create(QStringLiteral("XML_MSG")).ok());
    // A new menu is shown for each name, so each choose call runs on a menu nothing has been
    // chosen from yet.
    for (const char* name : {"about_menu", "setwnd_menu", "exit"}) {
        SCOPED_TRACE(name);
        ui::SkinResult result;
        // When show returns null, the SkinResult it filled is put into the failure message.
        ui::PopupMenu* menu = ui::PopupMenu::show(&owner, QStringLiteral("menu.xml"), QPoint(0, 0), ui::kMenuAlignLeft | ui::kMenuAlignTop, &result);
        ASSERT_NE(menu, nullptr) << result.describe().toStdString();
        EXPECT_TRUE(menu->choose(QString::fromLatin1(name)));
    }
    // Apart from the menu, common/logo.png must resolve to a non-empty path in the shipped skin
    // folder.
    EXPECT_FALSE(ui::SkinResources::instance().resolve(QStringLiteral("common/logo.png")).isEmpty());
}

TEST_F(ShippedSkinsTest, EveryListedLanguageLoadsWithTheTextsTheProgramResolves)
{
    // The shipped Language.config is read, with nullopt passed as the second argument.
    const LanguageSettings languages(test::sourceFolder() + "/DefaultData/Language.config", std::nullopt);
    const std::vector<LanguageEntry> entries = languages.languages();
    // At least two languages must be listed, and English must come first.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries.front().name, QStringLiteral("English"));
    // lan_cn.xml is checked on its own as well as through the list, so a file that appears twice
    // is simply checked twice.
    std::vector<QString> files{QStringLiteral("lan_cn.xml")};
    for (const LanguageEntry& entry : entries) files.push_back(entry.file);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // The manager is a process-wide singleton, which is why it is cleared at the end of the
        // test.
        ui::LanguageManager& manager = ui::LanguageManager::instance();
        const ui::SkinResult result = manager.load(file);
        ASSERT_TRUE(result.ok()) << result.describe().toStdString();
        // Literal keys, two of them Chinese phrases used as keys, must be present in every
        // language file.
        for (const char* key : {"software_rev_text", "控制灯光", "不控制灯光", "stored_file_unreadable_text", "stored_file_reason_permission",
                                "stored_file_reason_not_file", "stored_file_reason_too_big", "stored_file_reason_io"}) {
            EXPECT_TRUE(manager.hasKey(QString::fromUtf8(key))) << key;
        }
        // Each entry's listText must be a key in every file, not only in the file of its own
        // language.
        for (const LanguageEntry& entry : entries) EXPECT_TRUE(manager.hasKey(entry.listText)) << entry.listText.toStdString();
    }
    // Clearing leaves no language loaded in the singleton for later tests.
    ui::LanguageManager::instance().clear();
}

// Every text key of the keyboard page (its profile area and settings page included) and every
// message the main window's commands show is in both languages.
TEST_F(ShippedSkinsTest, KeyboardPageMusicWindowAndCommandTextsAreInBothLanguages)
{
    // The device page classes are registered before buildControl reads the keyboard page XML.
    registerDevicePageClasses();
    ui::Window window;
    ASSERT_TRUE(window.create(QStringLiteral("XML_MAIN")).ok());
    ui::SkinResult result;
    // The keyboard page is built as a stand-alone control tree owned by the unique_ptr and is not
    // placed into the window.
    std::unique_ptr<ui::Control> page = window.buildControl(QStringLiteral("XML/DeviceXml/keyboarddevice.xml"), &result);
    ASSERT_NE(page, nullptr) << result.describe().toStdString();
    ui::Window music;
    ASSERT_TRUE(music.create(QStringLiteral("music.xml")).ok());
    std::vector<QString> keys;
    // Keys are gathered from every control of both trees: the keyboard page and the whole music
    // window.
    for (ui::Control* root : {page.get(), music.root()}) {
        root->forEach([&keys](ui::Control& control) {
            // A text is collected only when the control marks it as a key and it is non-empty; a
            // tooltip is collected whenever it is non-empty.
            if (control.textIsKey() && !control.rawText().isEmpty()) keys.push_back(control.rawText());
            if (!control.rawToolTip().isEmpty()) keys.push_back(control.rawToolTip());
        });
    }
    // Message keys are added by hand because no control in either tree holds them.
    for (const char* key : {"record_open_failed_text", "message_text_2", "message_text_4", "message_text_5", "message_text_6", "message_text_7",
                            "message_text_16", "message_text_22", "message_text_25", "message_text_26", "message_text_27",
                            "message_text_28", "message_text_29", "Repeat_Delay_Time", "Repeat_input_text",
                            "device_profile_name_prompt_text", "windowdeviceset_missing_text"}) {
        keys.push_back(QString::fromUtf8(key));
    }
    // The same collected list is checked against both files, so a key missing from either file
    // fails.
    for (const char* file : {"lan_en.xml", "lan_cn.xml"}) {
        SCOPED_TRACE(file);
        ui::LanguageManager& manager = ui::LanguageManager::instance();
        ASSERT_TRUE(manager.load(QString::fromLatin1(file)).ok());
        for (const QString& key : keys) EXPECT_TRUE(manager.hasKey(key)) << key.toStdString();
    }
    ui::LanguageManager::instance().clear();
}

}  // namespace
}  // namespace norvane

// The skins, menu and language files that ship with the program hold what the program's windows
// look up.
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

class ShippedSkinsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string folder = test::sourceFolder() + "/skin";
        ASSERT_TRUE(std::filesystem::exists(folder + "/res.xml"));
        const ui::SkinResult index = ui::SkinResources::instance().setFolder(QString::fromStdString(folder));
        ASSERT_TRUE(index.ok()) << index.describe().toStdString();
        ui::Window::setGlobalDpi(96);
    }
};

TEST_F(ShippedSkinsTest, EveryWindowSkinBuildsWithTheControlsTheProgramUses)
{
    struct Case {
        const char* skin;
        std::vector<const char*> controls;
    };
    const Case cases[] = {
        {"XML_MAIN",
         {"root", "closebtn", "minbtn", "maxbtn", "restorebtn", "skinbtn", "setbtn", "device_select_layout", "device_switch",
          "device_power_switch", "No_device_Link", "nodevice_ok_btn", "control_light_status", "str_test"}},
        {"XML_MSG", {"MessageTitle", "MessageText", "confirm_btn", "cancel_btn", "closebtn"}},
        {"AboutWnd.xml",
         {"closebtn", "maxbtn", "restorebtn", "minbtn", "menubtn", "homepage_btn", "software_ver_label", "text_test"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.skin);
        ui::Window window;
        const ui::SkinResult result = window.create(QString::fromLatin1(testCase.skin));
        ASSERT_TRUE(result.ok()) << result.describe().toStdString();
        for (const char* name : testCase.controls) EXPECT_NE(window.findControl(QString::fromLatin1(name)), nullptr) << name;
    }
}

TEST_F(ShippedSkinsTest, TrayMenuHoldsItsCommands)
{
    ui::Window owner;
    ASSERT_TRUE(owner.create(QStringLiteral("XML_MSG")).ok());
    for (const char* name : {"about_menu", "setwnd_menu", "exit"}) {
        SCOPED_TRACE(name);
        ui::SkinResult result;
        ui::PopupMenu* menu = ui::PopupMenu::show(&owner, QStringLiteral("menu.xml"), QPoint(0, 0), ui::kMenuAlignLeft | ui::kMenuAlignTop, &result);
        ASSERT_NE(menu, nullptr) << result.describe().toStdString();
        EXPECT_TRUE(menu->choose(QString::fromLatin1(name)));
    }
    EXPECT_FALSE(ui::SkinResources::instance().resolve(QStringLiteral("common/logo.png")).isEmpty());
}

TEST_F(ShippedSkinsTest, EveryListedLanguageLoadsWithTheTextsTheProgramResolves)
{
    const LanguageSettings languages(test::sourceFolder() + "/DefaultData/Language.config", std::nullopt);
    const std::vector<LanguageEntry> entries = languages.languages();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries.front().name, QStringLiteral("English"));
    std::vector<QString> files{QStringLiteral("lan_cn.xml")};
    for (const LanguageEntry& entry : entries) files.push_back(entry.file);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        ui::LanguageManager& manager = ui::LanguageManager::instance();
        const ui::SkinResult result = manager.load(file);
        ASSERT_TRUE(result.ok()) << result.describe().toStdString();
        for (const char* key : {"software_rev_text", "控制灯光", "不控制灯光", "stored_file_unreadable_text", "stored_file_reason_permission",
                                "stored_file_reason_not_file", "stored_file_reason_too_big", "stored_file_reason_io"}) {
            EXPECT_TRUE(manager.hasKey(QString::fromUtf8(key))) << key;
        }
        for (const LanguageEntry& entry : entries) EXPECT_TRUE(manager.hasKey(entry.listText)) << entry.listText.toStdString();
    }
    ui::LanguageManager::instance().clear();
}

}  // namespace
}  // namespace norvane

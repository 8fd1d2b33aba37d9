/*
 * Tests how LanguageSettings turns a language list file and a stored LANGUAGE number into a list
 * index, and how the main window changes language. The settings tests pair a SettingsFile in a
 * ScratchFolder with either the fixture list or a list written out by the test. The window tests
 * open a CMainWnd on a fixed 1366×768 desktop, drive it through WM_LANGUAGE_RELOAD_MSG or
 * applyLanguage, and read the title_label text. Malformed list and language files are expected to
 * be reported on stderr while the texts already shown stay.
 */
#include "shell/language_settings.h"

#include "fixture_skin_test.h"
#include "platform/debug_log.h"
#include "shell/main_wnd.h"
#include "shell/shell_messages.h"

#include <fstream>

namespace norvane {
namespace {

TEST(LanguageSettingsTest, SavedIndexIsThePositionOfTheStoredIdOrZero)
{
    // One row per situation: what LANGUAGE holds (nullopt writes nothing), whether a real list
    // file is given, and the index expected.
    struct Case {
        const char* situation;
        std::optional<int64_t> stored;
        bool listPresent;
        int expected;
    };
    // With the fixture list, 2052 sits second and gives 1. An id absent from the list, or a
    // missing list file, falls back to 0.
    const Case cases[] = {
        {"nothing stored", std::nullopt, true, 0},
        {"second language stored", 2052, true, 1},
        {"unknown id stored", 4242, true, 0},
        {"no language list", 2052, false, 0},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.situation);
        // Each case gets a fresh folder, so a stored value cannot leak from one row into the next.
        test::ScratchFolder folder;
        const SettingsFile settings(folder.file("settings.json"));
        if (testCase.stored) {
            ASSERT_TRUE(settings.writeNumber("LANGUAGE", *testCase.stored));
        }
        // none.config is never created, so that row reads no list at all.
        const LanguageSettings languages(testCase.listPresent ? test::fixtureFolder() + "/Language.config" : folder.file("none.config"),
                                         settings);
        EXPECT_EQ(languages.savedLanguageIndex(), testCase.expected);
    }
}

// An id that no stored choice can hold reads as 0 instead of stopping the program; its language
// keeps its place in the list.
TEST(LanguageSettingsTest, IdsBeyondAnyStoredValueReadAsZero)
{
    test::ScratchFolder folder;
    // The first id is beyond the int64 range and the second is not an integer, so neither can be
    // held as a stored choice.
    std::ofstream(folder.file("Language.config")) << R"({ "Language" : [
        { "Language_ID" : 18446744073709551615, "Language_name" : "Huge" },
        { "Language_ID" : 2.5, "Language_name" : "Fraction" },
        { "Language_ID" : 2052, "Language_name" : "Chinese" } ] })";
    const SettingsFile settings(folder.file("settings.json"));
    ASSERT_TRUE(settings.writeNumber("LANGUAGE", 2052));
    const LanguageSettings languages(folder.file("Language.config"), settings);

    const std::vector<LanguageEntry> entries = languages.languages();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].id, 0);
    EXPECT_EQ(entries[0].name, QStringLiteral("Huge"));
    EXPECT_EQ(entries[1].id, 0);
    // 2052 is third in the list, so index 2 proves that the two zero-id entries before it were
    // kept rather than dropped.
    EXPECT_EQ(languages.savedLanguageIndex(), 2);
}

TEST(LanguageSettingsTest, SavingCreatesTheMissingSettingsFileAndLogs)
{
    test::ScratchFolder folder;
    // The config folder does not exist yet, so saving must create both the folder and the file.
    const SettingsFile settings(folder.file("config/settings.json"));
    const LanguageSettings languages(test::fixtureFolder() + "/Language.config", settings);
    // The capture starts after construction, so only the lines logged by the save are seen.
    DebugLogCapture log;
    EXPECT_TRUE(languages.saveLanguage(2052));
    EXPECT_TRUE(log.contains("写成功！"));
    EXPECT_EQ(settings.readNumber("LANGUAGE"), 2052);
}

class LanguageChangeTest : public test::FixtureSkinTest {
protected:
    // Takes the LanguageSettings by value and moves it into the window. The desktop callbacks
    // report a fixed 1366×768 screen and true.
    std::unique_ptr<CMainWnd> openMainWindow(LanguageSettings languages)
    {
        auto window = std::make_unique<CMainWnd>(std::move(languages),
                                                 CMainWnd::Desktop{[] { return QRect(0, 0, 1366, 768); }, [] { return true; }, test::captureProgramStandIn()});
        EXPECT_TRUE(window->create().ok());
        // Waits until the window is visible, so the title label can be read by the tests.
        EXPECT_TRUE(test::processEventsUntil([&] { return window->isVisible(); }));
        return window;
    }
    QString titleText(const CMainWnd& window) const { return window.findControl(QStringLiteral("title_label"))->text(); }

    // Folder whose settings.json the fixture languages and the tests share.
    test::ScratchFolder settings;
};

TEST_F(LanguageChangeTest, ChangeRetextsTheOpenWindowAndStoresTheChoiceOnce)
{
    auto window = openMainWindow(test::fixtureLanguages(settings));
    ASSERT_EQ(titleText(*window), QStringLiteral("Title"));

    // Index 1 is the second list entry: the window switches to it, retexts the title and stores
    // that entry's id, 2052.
    window->sendMessage(WM_LANGUAGE_RELOAD_MSG, 1);
    EXPECT_EQ(window->languageIndex(), 1);
    EXPECT_EQ(titleText(*window), QStringLiteral("标题"));
    EXPECT_EQ(SettingsFile(settings.file("settings.json")).readNumber("LANGUAGE"), 2052);

    // The language already current: nothing is written, not even a file that went missing.
    std::filesystem::remove(settings.file("settings.json"));
    DebugLogCapture log;
    // Resending the current index must log no success line and must not recreate the deleted
    // settings.json.
    window->sendMessage(WM_LANGUAGE_RELOAD_MSG, 1);
    EXPECT_FALSE(log.contains("写成功！"));
    EXPECT_FALSE(std::filesystem::exists(settings.file("settings.json")));
}

TEST_F(LanguageChangeTest, MalformedLanguageFileIsReportedWithItsLineAndTheTextsStay)
{
    auto window = openMainWindow(test::fixtureLanguages(settings));
    testing::internal::CaptureStderr();
    // Index 2 is expected to name lan_broken.xml. The error on stderr carries the file name
    // followed by a colon, and the title keeps its old text.
    window->applyLanguage(2);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("lan_broken.xml:"), std::string::npos) << errors;
    EXPECT_EQ(titleText(*window), QStringLiteral("Title"));
}

TEST_F(LanguageChangeTest, MalformedLanguageListIsReportedAndTheFirstTextsStay)
{
    // The list is cut off in the middle of an entry, so it cannot be parsed.
    std::ofstream(settings.file("Language.config")) << "{ \"Language\" : [ { \"Language_ID\" : ";
    testing::internal::CaptureStderr();
    auto window = openMainWindow(LanguageSettings(settings.file("Language.config"), SettingsFile(settings.file("settings.json"))));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Language.config: no language list"), std::string::npos) << errors;
    EXPECT_EQ(titleText(*window), QStringLiteral("标题"));  // from the first language file, "lan_cn.xml"
    // With no list, the window still shows the first language file's texts and saves no choice.
    EXPECT_FALSE(std::filesystem::exists(settings.file("settings.json")));
}

}  // namespace
}  // namespace norvane

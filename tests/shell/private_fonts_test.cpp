/*
 * Checks that fonts staged in the program's Font folder can hold the Chinese face back until it is
 * asked for. PrivateFonts built with Deferred loading registers the Latin face at once and the
 * Chinese face only on loadDeferred, and a second call loads nothing more.
 * loadDeferredFontsWhenNeeded ties that call to a window: with Chinese text the faces are there as
 * it shows, otherwise only after it has been drawn. Each test is skipped when either face file is
 * missing.
 */
#include "fixture_skin_test.h"

#include "shell/private_fonts.h"
#include "ui/control.h"
#include "ui/window.h"

#include <QTest>

#include <filesystem>
#include <string>

namespace norvane::test {
namespace {

constexpr const char* kChineseFace = "Simplified_Chinese.ttf";
constexpr const char* kLatinFace = "Golos-Text_DemiBold.ttf";

// The fonts staged beside the program.
std::string fontFolder()
{
    // The Font folder sits beside the built program, the same place the program itself loads from.
    return std::filesystem::path(NORVANE_PROGRAM).parent_path().string() + "/Font/";
}

class PrivateFontsTest : public FixtureSkinTest {
protected:
    void SetUp() override
    {
        FixtureSkinTest::SetUp();
        for (const char* file : {kChineseFace, kLatinFace}) {
            if (!std::filesystem::exists(fontFolder() + file)) GTEST_SKIP() << file << " is not staged on this machine";
        }
    }
};

TEST_F(PrivateFontsTest, ChineseFacesWaitUntilAskedForAndLoadOnce)
{
    // Deferred loading registers every face except the Chinese one, so hasDeferred must be true
    // before loadDeferred.
    PrivateFonts fonts(fontFolder(), PrivateFonts::Loading::Deferred);
    EXPECT_FALSE(fonts.familiesOf(kLatinFace).isEmpty());
    EXPECT_TRUE(fonts.familiesOf(kChineseFace).isEmpty());
    ASSERT_TRUE(fonts.hasDeferred());

    const int before = fonts.loadedCount();
    fonts.loadDeferred();
    EXPECT_FALSE(fonts.familiesOf(kChineseFace).isEmpty());
    EXPECT_FALSE(fonts.hasDeferred());
    EXPECT_GT(fonts.loadedCount(), before);
    const int loaded = fonts.loadedCount();
    // A second loadDeferred must not register the Chinese face again, so the count stays put.
    fonts.loadDeferred();
    EXPECT_EQ(fonts.loadedCount(), loaded);

    // Loading everything at once must reach the same count as deferred loading after loadDeferred.
    const PrivateFonts all(fontFolder());
    EXPECT_FALSE(all.hasDeferred());
    EXPECT_EQ(all.loadedCount(), loaded);
}

// A window with a Chinese text has the Chinese faces as it shows, before it is drawn; any other
// window gets them once it has been drawn.
TEST_F(PrivateFontsTest, AWindowShowingChineseHasTheFacesBeforeItIsDrawn)
{
    for (const bool chinese : {true, false}) {
        SCOPED_TRACE(chinese ? "Chinese text" : "no Chinese text");
        PrivateFonts fonts(fontFolder(), PrivateFonts::Loading::Deferred);
        ui::Window window;
        ASSERT_TRUE(window.create(QStringLiteral("XML_MAIN")).ok());
        ui::Control* label = window.findControl(QStringLiteral("control_light_status"));
        ASSERT_NE(label, nullptr);
        // Replacing the label's text with plain Latin gives the case where nothing forces the
        // Chinese faces early.
        if (!chinese) label->setText(QStringLiteral("Lighting"));
        loadDeferredFontsWhenNeeded(fonts, window);

        window.show();
        // Right after show, the Chinese faces are present only when the window holds Chinese text.
        EXPECT_EQ(fonts.familiesOf(kChineseFace).isEmpty(), !chinese);
        // In both cases the faces arrive once events run and the window has been drawn.
        EXPECT_TRUE(processEventsUntil([&] { return !fonts.familiesOf(kChineseFace).isEmpty(); }));
        window.close(0);
    }
}

}  // namespace
}  // namespace norvane::test

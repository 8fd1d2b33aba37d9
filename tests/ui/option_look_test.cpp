// What an option looks like when it cannot be changed: the chosen one still stands out from the
// others, but faintly, and its text takes the disabled colour.
#include "ui_test_support.h"

#include "ui/button.h"

#include <QImage>

namespace norvane::ui::testing {
namespace {

constexpr QRgb kChosenColour = 0xFF3D8BFDu;  // "selectedbkcolor" of the fixture's tabs
constexpr QRgb kPageColour = 0xFF1B1D22u;    // the window's background behind them

class OptionLookTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(LanguageManager::instance().load("lang_en.xml").ok());
        open(window, "XML_MAIN");
        chosen = window.find<Option>("tab_0");
        other = window.find<Option>("tab_1");
        ASSERT_TRUE(chosen != nullptr && other != nullptr && chosen->isSelected());
    }

    // The window as drawn, and a point of the option's background clear of its rounded corners and text.
    QImage drawn() const { return window.widget()->grab().toImage(); }
    QPoint backgroundOf(const Option& option) const
    {
        return option.widget()->mapTo(window.widget(), QPoint(8, option.widget()->height() / 2));
    }
    // The brightest pixel of the option's middle row: its text, the only light thing on it.
    static int textBrightness(const QImage& image, const Option& option, const QWidget* root)
    {
        const QRect area(option.widget()->mapTo(root, QPoint(0, 0)), option.widget()->size());
        int brightest = 0;
        for (int x = area.left() + 12; x < area.right() - 12; ++x) {
            for (int y = area.top() + 6; y < area.bottom() - 6; ++y) brightest = std::max(brightest, qGreen(image.pixel(x, y)));
        }
        return brightest;
    }

    RecordingWindow window;
    Option* chosen = nullptr;
    Option* other = nullptr;
};

TEST_F(OptionLookTest, ADisabledChoiceIsDimmedButStillShown)
{
    const QImage enabled = drawn();
    EXPECT_EQ(enabled.pixel(backgroundOf(*chosen)), kChosenColour);
    const int enabledText = textBrightness(enabled, *chosen, window.widget());

    chosen->setEnabled(false);
    other->setEnabled(false);
    const QImage disabled = drawn();
    const QRgb dimmed = disabled.pixel(backgroundOf(*chosen));
    // Between the page and the chosen colour, nearer the page: about a third of the colour.
    EXPECT_NE(dimmed, kChosenColour);
    EXPECT_GT(qBlue(dimmed), qBlue(kPageColour) + 0x30);
    EXPECT_LT(qBlue(dimmed), qBlue(kPageColour) + (qBlue(kChosenColour) - qBlue(kPageColour)) / 2);
    // The option not chosen stays the page's colour, so the choice is still told apart.
    EXPECT_EQ(disabled.pixel(backgroundOf(*other)), kPageColour);
    // The text takes the window's disabled colour (#FF6A6D76), darker than the normal one.
    EXPECT_LE(textBrightness(disabled, *chosen, window.widget()), qGreen(0xFF6A6D76u));
    EXPECT_GT(enabledText, qGreen(0xFF6A6D76u));

    chosen->setEnabled(true);
    EXPECT_EQ(drawn().pixel(backgroundOf(*chosen)), kChosenColour);
}

}  // namespace
}  // namespace norvane::ui::testing

// The lighting editor's rules: the keyboard's layout for each light mode, the colour edits and the
// colours of the music light.
#include "editors/audio_light_rules.h"
#include "editors/light_colour_rules.h"
#include "editors/light_mode_layout.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

// Short names for the speed group's three states in the table below.
constexpr GroupState On = GroupState::Enabled;
constexpr GroupState Off = GroupState::Disabled;
constexpr GroupState Hidden = GroupState::Hidden;

TEST(LightModeLayoutTest, EachModeEnablesItsGroups)
{
    struct Case {
        int mode;
        bool multiColour, colour, palette, brightness;
        GroupState speed;
        bool direction, colourLayout, sameMode;
    };
    // Modes outside the known set (0, 19, 31, 255, -1) all get one layout: every group off except
    // the colour layout.
    const Case cases[] = {
        {1, true, true, true, true, On, true, true, false},
        {4, false, false, false, true, On, false, false, true},
        {5, true, true, true, true, On, false, true, true},
        {6, true, true, true, true, Off, false, true, true},
        {11, false, false, false, true, On, false, false, false},
        {16, true, true, true, true, Off, false, true, false},
        {17, false, false, false, true, Hidden, false, false, false},
        {20, false, true, true, true, Hidden, false, true, false},
        {23, true, true, true, true, On, false, true, true},
        {27, false, false, false, true, On, false, true, false},
        {28, false, false, false, false, Off, false, true, true},
        {29, true, true, true, true, Hidden, true, true, false},
        {30, false, false, false, true, Off, false, false, false},
        {0, false, false, false, false, Off, false, true, false},
        {19, false, false, false, false, Off, false, true, false},
        {31, false, false, false, false, Off, false, true, false},
        {255, false, false, false, false, Off, false, true, false},
        {-1, false, false, false, false, Off, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        const LightModeLayout layout = keyboardLightModeLayout(c.mode);
        EXPECT_EQ(layout.multiColour, c.multiColour);
        EXPECT_EQ(layout.colour, c.colour);
        EXPECT_EQ(layout.palette, c.palette);
        EXPECT_EQ(layout.brightness, c.brightness);
        EXPECT_EQ(layout.speed, c.speed);
        EXPECT_EQ(layout.direction, c.direction);
        EXPECT_EQ(layout.colourLayout, c.colourLayout);
        EXPECT_EQ(layout.sameModeButton, c.sameMode);
    }
}

TEST(LightModeLayoutTest, ListsPagesAndDirectionTextsFollowTheMode)
{
    // Only mode 17 lists alternate LEDs, 20 the custom layout and 29 the audio modes, and 29 is
    // also the only one here on colour page 1.
    EXPECT_TRUE(keyboardLightModeLayout(17).alternateLedList);
    EXPECT_TRUE(keyboardLightModeLayout(20).customLayout);
    EXPECT_TRUE(keyboardLightModeLayout(29).audioModeList);
    EXPECT_EQ(keyboardLightModeLayout(29).colourPage, 1);
    for (int mode : {1, 17, 20, 28}) {
        const LightModeLayout layout = keyboardLightModeLayout(mode);
        EXPECT_EQ(layout.colourPage, 0) << mode;
        EXPECT_EQ(layout.alternateLedList, mode == 17) << mode;
        EXPECT_EQ(layout.customLayout, mode == 20) << mode;
        EXPECT_FALSE(layout.audioModeList) << mode;
    }

    struct Texts {
        int mode;
        DirectionTexts texts;
    };
    // Each pair is the text for the two directions; 3 and 24 rotate, and 21 uses 12's pair in
    // reverse order.
    const Texts cases[] = {
        {1, {"light_set_right_to_left_text", "light_set_left_to_right_text"}},
        {3, {"light_set_clockwise_text", "light_set_anticlockwise_text"}},
        {24, {"light_set_clockwise_text", "light_set_anticlockwise_text"}},
        {12, {"light_set_down_to_up_text", "light_set_up_to_down_text"}},
        {18, {"light_set_outside_to_inside_text", "light_set_inside_to_outside_text"}},
        {21, {"light_set_up_to_down_text", "light_set_down_to_up_text"}},
        {7, {"light_set_right_to_left_text", "light_set_left_to_right_text"}},
    };
    for (const Texts& c : cases) EXPECT_EQ(keyboardLightModeLayout(c.mode).directionTexts, c.texts) << c.mode;
}

TEST(LightColourRulesTest, TypedComponentsAreKeptInRange)
{
    // Only digits with surrounding spaces are read, leading zeros included; anything above 255,
    // however long, clamps to 255; blank, signed, decimal or mixed text gives 0.
    const std::pair<const char*, int> cases[] = {
        {"0", 0},     {"128", 128}, {"255", 255}, {"256", 255}, {"300", 255}, {"99999999999999999999", 255},
        {"", 0},      {"  ", 0},    {" 42 ", 42}, {"0042", 42}, {"abc", 0},   {"12a", 0},
        {"-5", 0},    {"+5", 0},    {"1.5", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(colourComponentOfText(text), value) << '"' << text << '"';
}

TEST(LightColourRulesTest, ChosenColourEndsMultiColour)
{
    LightInfo light;
    light.multiColor = 1;
    light.selectItem = 5;
    // A chosen colour clears multiColor but leaves selectItem, here 5, as it was.
    const LightInfo chosen = withChosenColour(light, RgbColour{1, 2, 3});
    EXPECT_EQ(lightColourOf(chosen), (RgbColour{1, 2, 3}));
    EXPECT_EQ(chosen.multiColor, 0);
    EXPECT_EQ(chosen.selectItem, 5);
    // argbOf sets alpha to 0xFF, and rgbOf drops whatever alpha it is given (0x80 here).
    EXPECT_EQ(argbOf({0x12, 0x34, 0x56}), 0xFF123456u);
    EXPECT_EQ(rgbOf(0x80ABCDEFu), (RgbColour{0xAB, 0xCD, 0xEF}));
    EXPECT_EQ(withComponent({1, 2, 3}, ColourComponent::Green, 9), (RgbColour{1, 9, 3}));
}

// colorTypeFlags picks which colour is edited: 1 gives the foreground and 0 the background, as the
// tests below show.
AudioLightInfo audioLight(uint8_t colourType, RgbColour foreground, RgbColour background, uint8_t multiColour)
{
    AudioLightInfo info;
    info.colorTypeFlags = colourType;
    info.fgColorR = foreground.red;
    info.fgColorG = foreground.green;
    info.fgColorB = foreground.blue;
    info.bkColorR = background.red;
    info.bkColorG = background.green;
    info.bkColorB = background.blue;
    info.sevenColorFlags = multiColour;
    return info;
}

TEST(AudioLightRulesTest, TheNewlySelectedColourCheckWins)
{
    struct Case {
        uint8_t current;
        bool background, foreground;
        uint8_t expected;
    };
    // The check for the type not currently chosen wins: current 1 with both checked gives 0,
    // current 0 with both checked gives 1, and with neither checked the type stays.
    const Case cases[] = {
        {1, true, false, 0}, {1, true, true, 0}, {1, false, true, 1}, {1, false, false, 1},
        {0, false, true, 1}, {0, true, true, 1}, {0, true, false, 0}, {0, false, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colourTypeAfterChecks(c.current, c.background, c.foreground), c.expected)
            << int(c.current) << c.background << c.foreground;
    }
}

TEST(AudioLightRulesTest, ColoursGoIntoTheColourBeingEdited)
{
    const RgbColour red{255, 0, 0};
    const RgbColour blue{0, 0, 255};
    const AudioLightInfo foreground = audioLight(1, red, blue, 1);
    EXPECT_EQ(editedAudioColour(foreground), red);

    // The palette ends multicolour only with a colour that differs from the foreground.
    EXPECT_EQ(withAudioColour(foreground, red, AudioColourSource::Palette).sevenColorFlags, 1);
    const AudioLightInfo green = withAudioColour(foreground, {0, 255, 0}, AudioColourSource::Palette);
    EXPECT_EQ(green.sevenColorFlags, 0);
    EXPECT_EQ(editedAudioColour(green), (RgbColour{0, 255, 0}));
    // Only the edited foreground changes; the background's blue 255 survives.
    EXPECT_EQ(green.bkColorB, 255);
    // Options and edits always end it; the colour button's colour leaves it to the check.
    EXPECT_EQ(withAudioColour(foreground, red, AudioColourSource::Option).sevenColorFlags, 0);
    EXPECT_EQ(withAudioColour(foreground, red, AudioColourSource::Edit).sevenColorFlags, 0);
    EXPECT_EQ(withAudioColour(foreground, {1, 2, 3}, AudioColourSource::ColourButton).sevenColorFlags, 1);

    const AudioLightInfo background = audioLight(0, red, blue, 1);
    EXPECT_EQ(editedAudioColour(background), blue);
    const AudioLightInfo changed = withAudioColour(background, {9, 8, 7}, AudioColourSource::Option);
    EXPECT_EQ(editedAudioColour(changed), (RgbColour{9, 8, 7}));
    EXPECT_EQ(changed.fgColorR, 255);
    // On the background, the Option source leaves the multicolour flag at 1, unlike the same
    // source on the foreground.
    EXPECT_EQ(changed.sevenColorFlags, 1);
    // Dropping the background leaves the edited colour at zero.
    EXPECT_EQ(editedAudioColour(withoutBackground(background)), (RgbColour{}));
}

}  // namespace
}  // namespace norvane

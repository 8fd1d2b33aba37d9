// The lighting editor on the keyboard page: its mode list, its layout for each mode, the same-mode
// button and the music light's colours, on the shipped skins.
#include "device_pages_test_support.h"

#include "editors/light_pages/light_control_ui.h"
#include "models/movantis_keyboard_device.h"
#include "ui/button.h"
#include "ui/color_palette.h"
#include "ui/combo.h"
#include "ui/progress.h"

namespace norvane::test {
namespace {

// Each test gets the keyboard page from the shipped skin, its device model and its lighting
// editor, and the editor is asserted present before the test runs.
class LightControlTest : public DevicePagesTest {
protected:
    void SetUp() override
    {
        DevicePagesTest::SetUp();
        DeviceModelPages& pages = createPages(kKeyboardRow);
        page = pages.devicePage;
        keyboard = static_cast<CMovantisKeyboardDevice*>(pages.device.get());
        editor = page->lightEditor();
        ASSERT_NE(editor, nullptr);
    }

    ui::Control* control(const char* name) { return editor->findControl(QString::fromLatin1(name)); }
    // Gives null for a control that is not an Option.
    ui::Option* option(const char* name) { return dynamic_cast<ui::Option*>(control(name)); }
    bool shown(const char* name) { return control(name)->isVisible(); }
    bool enabled(const char* name) { return control(name)->isEnabled(); }
    ui::Combo* modeList() { return editor->find<ui::Combo>(QStringLiteral("light_combo_modeSelect")); }

    // Every other LightInfo field keeps its default; only the selected mode drives the layout.
    void showMode(uint8_t mode)
    {
        LightInfo light;
        light.selectItem = mode;
        editor->showLightInfo(light);
    }

    CMovantisKeyboardDevice& device() { return *keyboard; }

    CDevicePageUI* page = nullptr;
    CMovantisKeyboardDevice* keyboard = nullptr;
    CLightControlUI* editor = nullptr;
};

TEST_F(LightControlTest, ShippedModeListIsShownWithItsHiddenEntries)
{
    // The page read the shipped "default_light.json" when it was attached.
    ASSERT_EQ(modeList()->count(), 31);
    EXPECT_EQ(editor->deviceKind(), CLightControlUI::kKeyboardKind);
    for (int position = 0; position < 31; ++position) {
        // Entries 0 and 19 stay in the list but hidden, so list positions keep matching mode
        // numbers and their light_mode_name_N data.
        EXPECT_EQ(modeList()->isItemVisible(position), position != 0 && position != 19) << position;
        EXPECT_EQ(modeList()->itemUserData(position), QStringLiteral("light_mode_name_%1").arg(position));
    }
    EXPECT_EQ(modeList()->itemText(5), QStringLiteral("Breathing"));
    // The list read again keeps the mode shown.
    showMode(5);
    // Reloading the libraries rebuilds the list, and the selected mode must survive that.
    device().LoadLibraries();
    EXPECT_EQ(editor->selectedMode(), 5);

    // Any list will do; a hidden entry still takes its position.
    editor->setModeList({"one", "two", "three"}, {true, false}, 2, 3);
    // Three names but two flags, so name 2 has no flag and comes out hidden; the last two
    // arguments become the brightness and speed slider maxima, 2 and 3.
    ASSERT_EQ(modeList()->count(), 3);
    EXPECT_TRUE(modeList()->isItemVisible(0));
    EXPECT_FALSE(modeList()->isItemVisible(1));
    EXPECT_FALSE(modeList()->isItemVisible(2));
    // A hidden entry can still be selected by its mode number.
    showMode(2);
    EXPECT_EQ(editor->selectedMode(), 2);
    EXPECT_EQ(editor->find<ui::Slider>(QStringLiteral("deng_light_slider"))->maximum(), 2);
    EXPECT_EQ(editor->find<ui::Slider>(QStringLiteral("deng_speed_slider"))->maximum(), 3);
    // An empty list leaves no items.
    editor->setModeList({}, {}, 4, 4);
    EXPECT_EQ(modeList()->count(), 0);
}

TEST_F(LightControlTest, SettingsAreShownAndReadBack)
{
    // Holds mode 6, brightness 3, speed 1 and the colour 12, 34, 56 among its fields.
    LightInfo light{6, 3, 1, 1, 1, 12, 34, 56};
    light.zzccLedMode = 2;
    light.customGroup = 3;
    editor->showLightInfo(light);
    EXPECT_EQ(editor->selectedMode(), 6);
    EXPECT_EQ(editor->brightness(), 3);
    EXPECT_EQ(editor->speed(), 1);
    EXPECT_TRUE(editor->multiColour());
    EXPECT_TRUE(option("deng_FXL_check")->isSelected());
    EXPECT_FALSE(option("deng_FXR_check")->isSelected());
    EXPECT_EQ(editor->editText(ColourComponent::Red), QStringLiteral("12"));
    EXPECT_EQ(editor->editText(ColourComponent::Blue), QStringLiteral("56"));
    // 12, 34 and 56 are 0x0C, 0x22 and 0x38, packed with full alpha as 0xFF0C2238; the colour
    // button shows the same value.
    EXPECT_EQ(editor->paletteColour(), 0xFF0C2238u);
    EXPECT_EQ(control("deng_colordp_btn")->bkColor(), 0xFF0C2238u);
    EXPECT_EQ(editor->alternateLedMode(), 2);
    EXPECT_EQ(editor->customGroup(), 3);
    EXPECT_NE(editor->colourOptionColour(0), CLightControlUI::kNoColour);
    // An index past the colour options gives kNoColour.
    EXPECT_EQ(editor->colourOptionColour(99), CLightControlUI::kNoColour);
}

TEST_F(LightControlTest, LayoutFollowsTheMode)
{
    // Mode 17 shows the ZZCC list, hides the speed row and disables the colour area.
    showMode(17);
    EXPECT_FALSE(shown("deng_speed_layout"));
    EXPECT_TRUE(shown("light_combo_ZZCCmodeSelectLayout"));
    EXPECT_FALSE(enabled("light_color_layout"));
    EXPECT_FALSE(shown("light_combo_AudiomodeSelectLayout"));

    // Mode 29 shows the audio list, and the colour tabs switch to tab 1.
    showMode(29);
    EXPECT_FALSE(shown("deng_speed_layout"));
    EXPECT_FALSE(shown("light_combo_ZZCCmodeSelectLayout"));
    EXPECT_TRUE(shown("light_combo_AudiomodeSelectLayout"));
    EXPECT_EQ(editor->find<ui::TabLayout>(QStringLiteral("light_color_tablayout"))->currentIndex(), 1);
    EXPECT_TRUE(enabled("deng_fx_layout"));

    // Mode 20 shows the custom area on colour tab 0, with the seven-colour check disabled.
    showMode(20);
    EXPECT_TRUE(shown("lightcustom_layout"));
    EXPECT_EQ(editor->find<ui::TabLayout>(QStringLiteral("light_color_tablayout"))->currentIndex(), 0);
    EXPECT_FALSE(enabled("deng_7color_check"));
    EXPECT_TRUE(enabled("deng_color_layout"));

    // Mode 18 shows the speed row disabled and gives the direction checks outside-to-inside
    // captions; mode 1 then restores the right-to-left caption and enables speed.
    showMode(18);
    EXPECT_TRUE(shown("deng_speed_layout"));
    EXPECT_FALSE(enabled("deng_speed_layout"));
    EXPECT_FALSE(shown("lightcustom_layout"));
    EXPECT_EQ(control("deng_FXL_check")->rawText(), QStringLiteral("light_set_outside_to_inside_text"));
    EXPECT_EQ(control("deng_FXR_check")->rawText(), QStringLiteral("light_set_inside_to_outside_text"));
    showMode(1);
    EXPECT_EQ(control("deng_FXL_check")->rawText(), QStringLiteral("light_set_right_to_left_text"));
    EXPECT_TRUE(enabled("deng_speed_layout"));

    // Kinds other than the keyboard keep only what every layout starts with.
    editor->layoutForMode(2, 17);
    // With kind 2, mode 17 still shows the speed row and no ZZCC list.
    EXPECT_TRUE(shown("deng_speed_layout"));
    EXPECT_FALSE(shown("light_combo_ZZCCmodeSelectLayout"));
}

TEST_F(LightControlTest, SameModeButtonNeedsTheModeAndThePermission)
{
    // Without the permission, mode 4 leaves the button hidden.
    showMode(4);
    EXPECT_FALSE(shown("deng_same_mode"));
    editor->setSameModeAvailable(true);
    EXPECT_TRUE(shown("deng_same_mode"));
    // With the permission, modes 5, 6, 23 and 28 show the button, and mode 7 hides it.
    for (uint8_t mode : {5, 6, 23, 28}) {
        showMode(mode);
        EXPECT_TRUE(shown("deng_same_mode")) << int(mode);
    }
    showMode(7);
    EXPECT_FALSE(shown("deng_same_mode"));
    showMode(28);
    // Withdrawing the permission hides the button even on a mode that shows it.
    editor->setSameModeAvailable(false);
    EXPECT_FALSE(shown("deng_same_mode"));
}

TEST_F(LightControlTest, MusicLightShowsTheColourBeingEdited)
{
    AudioLightInfo info{2, 0, 0, 255, 255, 128, 0, 1, 1};
    ASSERT_TRUE(editor->showAudioLightInfo(info));
    EXPECT_EQ(editor->find<ui::Combo>(QStringLiteral("light_combo_audiomodeSelect"))->currentIndex(), 2);
    EXPECT_EQ(editor->audioEditText(ColourComponent::Green), QStringLiteral("128"));
    // The foreground 255, 128, 0 packs to 0xFFFF8000.
    EXPECT_EQ(editor->audioPaletteColour(), 0xFFFF8000u);
    EXPECT_TRUE(option("audio_FgColor_check")->isSelected());
    EXPECT_FALSE(option("audio_BkColor_check")->isSelected());
    EXPECT_TRUE(enabled("deng_7audiocolor_check"));
    EXPECT_TRUE(option("deng_7audiocolor_check")->isSelected());
    EXPECT_TRUE(enabled("light_audiocolor_layout"));

    // Choosing the background check switches to the background colour.
    option("audio_BkColor_check")->setSelected(true, false);
    // Reading with false takes no colour from the button; colorTypeFlags 0 records the background
    // choice.
    const std::optional<AudioLightInfo> read = editor->readAudioLightInfo(false);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->colorTypeFlags, 0);
    // Shown again, the editor edits the background, with red 0 and blue 255, and disables the
    // seven-colour check for it.
    ASSERT_TRUE(editor->showAudioLightInfo(*read));
    EXPECT_EQ(editor->audioEditText(ColourComponent::Blue), QStringLiteral("255"));
    EXPECT_EQ(editor->audioEditText(ColourComponent::Red), QStringLiteral("0"));
    EXPECT_FALSE(enabled("deng_7audiocolor_check"));

    // With the colour taken, the colour button's colour goes into the colour being edited.
    control("deng_audiocolordp_btn")->setBkColor(0xFF010203u);
    // With true, the button's 0xFF010203 becomes the background 1, 2, 3, while the foreground
    // keeps its red of 255.
    const std::optional<AudioLightInfo> taken = editor->readAudioLightInfo(true);
    ASSERT_TRUE(taken);
    EXPECT_EQ((RgbColour{taken->bkColorR, taken->bkColorG, taken->bkColorB}), (RgbColour{1, 2, 3}));
    EXPECT_EQ(taken->fgColorR, 255);

    // The music style that takes its colours from the music leaves no colour to choose.
    info.audioMode = 3;
    // With mode 3 both colour areas are disabled.
    ASSERT_TRUE(editor->showAudioLightInfo(info));
    EXPECT_FALSE(enabled("light_audiocolor_layout"));
    EXPECT_FALSE(enabled("audiocolorpallet_layout"));
}

TEST(LightControlWithoutSkinTest, MissingControlsGiveNothing)
{
    // Built without a skin, so every control lookup finds nothing.
    CLightControlUI bare;
    bare.setModeList({"a"}, {true}, 4, 4);
    bare.showLightInfo(LightInfo{5});
    bare.setSameModeAvailable(true);
    // The setters above changed nothing, so the getters give zero, empty text, false or kNoColour.
    EXPECT_EQ(bare.selectedMode(), 0);
    EXPECT_EQ(bare.brightness(), 0);
    EXPECT_EQ(bare.editText(ColourComponent::Red), QString());
    EXPECT_EQ(bare.paletteColour(), CLightControlUI::kNoColour);
    EXPECT_EQ(bare.audioPaletteColour(), CLightControlUI::kNoColour);
    EXPECT_EQ(bare.audioColourOptionColour(1), CLightControlUI::kNoColour);
    EXPECT_FALSE(bare.multiColour());
    // The audio operations end the action instead.
    EXPECT_FALSE(bare.showAudioLightInfo(AudioLightInfo{1}));
    EXPECT_EQ(bare.audioLightInfo(), AudioLightInfo{});
    // Reading gives an empty optional, and so does audioEditText.
    EXPECT_FALSE(bare.readAudioLightInfo(true));
    EXPECT_FALSE(bare.audioEditText(ColourComponent::Red));
}

}  // namespace
}  // namespace norvane::test

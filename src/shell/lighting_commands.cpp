/*
 * Connects the lighting page's controls to the active device's light settings and to the
 * keyboard's music-light settings. Changes take one of two paths. applyLightInfo starts from the
 * current LightInfo (or the one a game lent), lets a small lambda change one field, stores and
 * writes the result and shows it in the editor. applyAudioLightInfo works for keyboards only; it
 * also sets the colour record's mode and saves the profile. The colour picker runs modally, and
 * picker_ points at it only while it runs so that closeColourPicker can end it. Key clicks on the
 * lighting page toggle selection marks, which setChosenKeys later turns into custom key colours.
 */
#include "shell/lighting_commands.h"

#include "controls/device_key_button_ui.h"
#include "editors/audio_light_rules.h"
#include "editors/light_pages/colour_select_wnd.h"
#include "editors/light_pages/light_control_ui.h"
#include "models/custom_key_colours.h"
#include "models/light_settings_write.h"
#include "models/movantis_keyboard_device.h"
#include "shell/device_pages/device_page_ui.h"
#include "shell/file_error.h"
#include "shell/game_light_events.h"
#include "shell/interface_fonts.h"
#include "shell/main_wnd.h"
#include "shell/shared_lighting.h"
#include "ui/button.h"

namespace norvane {
namespace {

// These three tables are indexed together: index 0 pairs Red with "deng_edit_R" and
// "deng_audioedit_R", and so on, so their orders must stay aligned.
constexpr ColourComponent kComponents[] = {ColourComponent::Red, ColourComponent::Green, ColourComponent::Blue};
constexpr const char16_t* kEdits[] = {u"deng_edit_R", u"deng_edit_G", u"deng_edit_B"};
constexpr const char16_t* kAudioEdits[] = {u"deng_audioedit_R", u"deng_audioedit_G", u"deng_audioedit_B"};
// The presets a lighting page shows ("color_option_0" .. 9): the first ones of the palette file.
constexpr size_t kPagePresetCount = 10;

// False both for a sender that is not an option and for an option that was just cleared, so
// handlers that use it act only on the choice being made.
bool becameSelected(const ui::Notification& notification)
{
    const auto* option = dynamic_cast<const ui::Option*>(notification.sender);
    return option != nullptr && option->isSelected();
}

}  // namespace

LightingCommands::LightingCommands(CMainWnd& window, SharedLighting& shared, GameLightEvents& gameLight, PaletteFile paletteFile)
    : window_(window), shared_(shared), gameLight_(gameLight), paletteFile_(std::move(paletteFile))
{
}

void LightingCommands::addRoutes(NotificationRouter& router)
{
    // wParam carries the chosen item's index; chooseMode drops negative values.
    router.combos.addName(QStringLiteral("light_combo_modeSelect"),
                          [this](const ui::Notification& notification, int) { chooseMode(static_cast<int>(notification.wParam)); });
    router.combos.addName(QStringLiteral("light_combo_custommodeSelect"), [this](const ui::Notification& notification, int) {
        chooseCustomGroup(static_cast<int>(notification.wParam));
    });
    router.combos.addName(QStringLiteral("light_combo_ZZCCmodeSelect"), [this](const ui::Notification& notification, int) {
        // Only keyboards take this mode; for any other device the choice is ignored.
        if (dynamic_cast<CMovantisKeyboardDevice*>(window_.activeDevice()) == nullptr) return;
        applyLightInfo([&](LightInfo& light) { light.zzccLedMode = static_cast<uint8_t>(notification.wParam); });
    });
    // With true, the audio choices are read together with the colour; the background and
    // foreground options below pass false.
    router.combos.addName(QStringLiteral("light_combo_audiomodeSelect"),
                          [this](const ui::Notification&, int) { takeAudioChoices(true); });

    // The slider value arrives in wParam and is cut to 8 bits by the cast: 300 would be stored as
    // 44.
    router.fields.addName(QStringLiteral("deng_light_slider"), [this](const ui::Notification& notification, int) {
        applyLightInfo([&](LightInfo& light) { light.light = static_cast<uint8_t>(notification.wParam); });
    });
    router.fields.addName(QStringLiteral("deng_speed_slider"), [this](const ui::Notification& notification, int) {
        applyLightInfo([&](LightInfo& light) { light.speed = static_cast<uint8_t>(notification.wParam); });
    });
    router.fields.addName(QStringLiteral("deng_Color_Pallet"), [this](const ui::Notification&, int) {
        if (const std::optional<Target> target = activeEditor()) chooseColour(rgbOf(target->editor.paletteColour()));
    });
    // One pair of routes per component; index is captured by value, so each lambda keeps its own
    // component.
    for (size_t index = 0; index < std::size(kEdits); ++index) {
        router.fields.addName(QString::fromUtf16(kEdits[index]),
                              [this, index](const ui::Notification&, int) { takeEditedComponent(kComponents[index]); });
        router.fields.addName(QString::fromUtf16(kAudioEdits[index]),
                              [this, index](const ui::Notification&, int) { takeAudioComponent(kComponents[index]); });
    }
    router.fields.addName(QStringLiteral("deng_audioColor_Pallet"), [this](const ui::Notification&, int) {
        if (const std::optional<Target> target = activeEditor()) {
            takeAudioColour(rgbOf(target->editor.audioPaletteColour()), AudioColourSource::Palette);
        }
    });

    // Left sets fx to 1 and right sets it to 0; only the option being selected applies, so the one
    // being cleared changes nothing.
    router.options.addName(QStringLiteral("deng_FXL_check"),
                           [this](const ui::Notification& notification, int) { chooseDirection(notification, 1); });
    router.options.addName(QStringLiteral("deng_FXR_check"),
                           [this](const ui::Notification& notification, int) { chooseDirection(notification, 0); });
    router.options.addName(QStringLiteral("deng_7color_check"), [this](const ui::Notification& notification, int) {
        // Unlike the direction options, this acts on both edges: selecting stores multiColor 1 and
        // clearing stores 0.
        const uint8_t multiColour = becameSelected(notification) ? 1 : 0;
        applyLightInfo([multiColour](LightInfo& light) { light.multiColor = multiColour; });
    });
    router.options.addName(QStringLiteral("deng_7audiocolor_check"), [this](const ui::Notification&, int) { takeAudioChoices(true); });
    router.options.addName(QStringLiteral("audio_BkColor_check"), [this](const ui::Notification&, int) { takeAudioChoices(false); });
    router.options.addName(QStringLiteral("audio_FgColor_check"), [this](const ui::Notification&, int) { takeAudioChoices(false); });

    // Prefix routes pass a number as the second argument; here it serves as the index of the
    // colour option.
    router.clicks.addPrefix(QStringLiteral("color_option_"), [this](const ui::Notification&, int option) {
        if (const std::optional<Target> target = activeEditor()) chooseColour(rgbOf(target->editor.colourOptionColour(option)));
    });
    router.clicks.addPrefix(QStringLiteral("audiocolor_option_"), [this](const ui::Notification&, int option) {
        if (const std::optional<Target> target = activeEditor()) {
            takeAudioColour(rgbOf(target->editor.audioColourOptionColour(option)), AudioColourSource::Option);
        }
    });
    // Copies the active device's effect through the shared lighting; a null active device is
    // passed on as it is.
    router.clicks.addName(QStringLiteral("deng_same_mode"), [this](const ui::Notification&, int) {
        shared_.copyEffectToAll(window_.activeDevice());
    });
    router.clicks.addName(QStringLiteral("custom_bright_color_btn"), [this](const ui::Notification&, int) { setChosenKeys(true); });
    router.clicks.addName(QStringLiteral("custom_off_color_btn"), [this](const ui::Notification&, int) { setChosenKeys(false); });
    // Applies the music-light info the editor currently holds, with its background removed by
    // withoutBackground.
    router.clicks.addName(QStringLiteral("Close_bkColor_btn"), [this](const ui::Notification&, int) {
        if (const std::optional<Target> target = activeEditor()) applyAudioLightInfo(withoutBackground(target->editor.audioLightInfo()));
    });
    router.clicks.addName(QStringLiteral("deng_colordp_btn"), [this](const ui::Notification&, int) { openColourPicker(); });
}

std::optional<LightingCommands::Target> LightingCommands::activeEditor() const
{
    CMovantisUSBDevice* device = window_.activeDevice();
    // Unlike the key editor's lookup, any device kind qualifies here; the callers that need a
    // keyboard check for it themselves.
    CDevicePageUI* page = device != nullptr ? window_.deviceList().pageOf(device) : nullptr;
    CLightControlUI* editor = page != nullptr ? page->lightEditor() : nullptr;
    if (editor == nullptr) return std::nullopt;
    return Target{*device, *page, *editor};
}

void LightingCommands::applyLightInfo(const std::function<void(LightInfo&)>& change)
{
    const std::optional<Target> target = activeEditor();
    if (!target) return;
    CMovantisUSBDevice& device = target->device;
    // A light mode a game asked for is only lent: the change applies to the settings it covers.
    LightInfo light = gameLight_.endFor(&device).value_or(device.LightSettings());
    change(light);
    // The settings are stored and written before the editor shows them, so the display follows
    // what was sent.
    storeAndWriteLightSettings(device, light);
    target->editor.showLightInfo(light);
}

void LightingCommands::applyAudioLightInfo(const AudioLightInfo& info)
{
    const std::optional<Target> target = activeEditor();
    auto* keyboard = target ? dynamic_cast<CMovantisKeyboardDevice*>(&target->device) : nullptr;
    if (keyboard == nullptr) return;
    // Lighting is unpaused before the new info is stored and applied.
    keyboard->commandChannel().setLightingPaused(false);
    keyboard->Document().setAudioLightInfo(info);
    // The music light's sub-effect follows the chosen music style.
    ColourRecord record = keyboard->GetColourRecord();
    record.mode = info.audioMode;
    keyboard->SetColourRecord(record);
    // The profile is saved before the light settings are applied to the keyboard.
    keyboard->SaveProfile();
    keyboard->ApplyLightSettings();
    target->editor.showAudioLightInfo(info);
}

// Returns false when there is no device or the lighting page is not showing, so the caller can
// handle the click elsewhere. Otherwise it returns true, even when nothing toggles.
bool LightingCommands::onKeyClicked(int keyNumber)
{
    CMovantisUSBDevice* device = window_.activeDevice();
    if (device == nullptr || device->CurrentPageType() != kLightingPageType) return false;
    CDevicePageUI* page = window_.deviceList().pageOf(device);
    // Marks toggle only in the custom colour mode, and only for a non-negative key that has a
    // button on the page.
    if (page == nullptr || keyNumber < 0 || device->LightSettings().selectItem != kCustomColourMode) return true;
    // The mark flips between 0 and 1; any nonzero mark becomes 0.
    if (CDeviceKeyButtonUI* key = page->keyButton(static_cast<size_t>(keyNumber))) key->setSelectionMark(key->selectionMark() == 0 ? 1 : 0);
    return true;
}

void LightingCommands::showPalettePresets()
{
    // The palette file is loaded once, and the same presets are painted on the lighting editor of
    // every device of the four kinds.
    const PaletteContent palette = paletteFile_.load();
    for (DeviceKind kind : {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::MousePad, DeviceKind::Headset}) {
        for (CMovantisUSBDevice* device : window_.deviceList().devicesOfKind(kind)) {
            CDevicePageUI* page = window_.deviceList().pageOf(device);
            CLightControlUI* editor = page != nullptr ? page->lightEditor() : nullptr;
            if (editor == nullptr) continue;
            for (size_t index = 0; index < kPagePresetCount; ++index) {
                ui::Control* option = editor->findControl(QStringLiteral("color_option_%1").arg(index));
                // A preset missing from the palette leaves that option's colour as it was.
                if (option != nullptr && palette.presets[index]) option->setBkColor(*palette.presets[index]);
            }
        }
    }
}

void LightingCommands::chooseMode(int mode)
{
    // A negative index is dropped; larger values are cut to 8 bits by the cast.
    if (mode < 0) return;
    applyLightInfo([mode](LightInfo& light) { light.selectItem = static_cast<uint8_t>(mode); });
}

void LightingCommands::chooseCustomGroup(int group)
{
    auto* keyboard = dynamic_cast<CMovantisKeyboardDevice*>(window_.activeDevice());
    if (keyboard == nullptr || group < 0) return;
    keyboard->Document().setCustomLightModeGroupIndex(group);
    // Applying the custom mode makes the keyboard load the group's colours.
    applyLightInfo([group](LightInfo& light) { light.customGroup = static_cast<uint8_t>(group); });
}

void LightingCommands::chooseDirection(const ui::Notification& notification, uint8_t fx)
{
    if (!becameSelected(notification)) return;
    applyLightInfo([fx](LightInfo& light) { light.fx = fx; });
}

void LightingCommands::chooseColour(const RgbColour& colour)
{
    // The whole LightInfo is replaced by withChosenColour's result, which decides which fields
    // take the colour.
    applyLightInfo([&colour](LightInfo& light) { light = withChosenColour(light, colour); });
}

void LightingCommands::takeEditedComponent(ColourComponent component)
{
    const std::optional<Target> target = activeEditor();
    if (!target) return;
    // The typed text is turned into a component value and written back, so the field shows the
    // value actually used.
    const uint8_t value = colourComponentOfText(target->editor.editText(component).toStdString());
    target->editor.setEditText(component, QString::number(value));
    // Only the edited component changes; the other two come from the device's stored light colour,
    // not from their fields.
    const RgbColour colour = withComponent(lightColourOf(target->device.LightSettings()), component, value);
    chooseColour(colour);
}

void LightingCommands::setChosenKeys(bool bright)
{
    const std::optional<Target> target = activeEditor();
    auto* keyboard = target ? dynamic_cast<CMovantisKeyboardDevice*>(&target->device) : nullptr;
    if (keyboard == nullptr) return;
    std::vector<size_t> keys;
    // Gathers every key from 0 up to KeyButtonCount whose button carries a selection mark; keys
    // with no button are skipped.
    for (size_t key = 0; key < keyboard->KeyButtonCount(); ++key) {
        const CDeviceKeyButtonUI* button = target->page.keyButton(key);
        if (button != nullptr && button->selectionMark() != 0) keys.push_back(key);
    }
    // Bright keys take the current light colour; off keys take a value-initialised RgbColour.
    const RgbColour colour = bright ? lightColourOf(keyboard->LightSettings()) : RgbColour{};
    setCustomKeyColours(*keyboard, keys, colour);
    // The lighting reads the group back from the keyboard.
    keyboard->ApplyLightSettings();
}

void LightingCommands::closeColourPicker()
{
    // Does nothing unless the picker is running.
    if (picker_ != nullptr) picker_->close(0);
}

void LightingCommands::openColourPicker()
{
    const std::optional<Target> target = activeEditor();
    // No second picker is opened while one runs.
    if (!target || picker_ != nullptr) return;
    // The picker lives on this stack frame, so picker_ must be cleared before the function
    // returns; that happens right after runModal.
    CColorSelectWnd picker(paletteFile_);
    const ui::SkinResult result = picker.create(&window_, window_.displayDpi());
    if (!result.ok()) {
        // On a skin failure the error is reported, the picker is never shown and picker_ stays
        // null.
        reportSkinError(result);
        return;
    }
    applyInterfaceFonts(picker);
    picker.setCurrentColour(argbOf(lightColourOf(target->device.LightSettings())));
    picker.disableMultiColour();
    picker.centre();
    picker_ = &picker;
    const int answer = picker.runModal();
    picker_ = nullptr;
    // The presets are repainted on every page once the picker closes, whether or not the colour
    // was confirmed.
    showPalettePresets();
    // Only a confirmed answer applies the picked colour, which is read while the picker still
    // exists.
    if (answer == CColorSelectWnd::kConfirmed) chooseColour(rgbOf(picker.currentColour()));
}

void LightingCommands::takeAudioChoices(bool takeColour)
{
    const std::optional<Target> target = activeEditor();
    if (!target) return;
    // When readAudioLightInfo yields nothing, nothing is applied.
    if (const std::optional<AudioLightInfo> info = target->editor.readAudioLightInfo(takeColour)) applyAudioLightInfo(*info);
}

void LightingCommands::takeAudioColour(const RgbColour& colour, AudioColourSource source)
{
    const std::optional<Target> target = activeEditor();
    if (!target) return;
    // The source tells withAudioColour whether the colour came from the palette, an option or the
    // edit fields.
    applyAudioLightInfo(withAudioColour(target->editor.audioLightInfo(), colour, source));
}

void LightingCommands::takeAudioComponent(ColourComponent component)
{
    const std::optional<Target> target = activeEditor();
    if (!target) return;
    // When there is no text for this component, nothing is applied.
    const std::optional<QString> text = target->editor.audioEditText(component);
    if (!text) return;
    const AudioLightInfo& info = target->editor.audioLightInfo();
    // The other two components come from the audio colour already held, and the edited one from
    // the field's text.
    const RgbColour colour = withComponent(editedAudioColour(info), component, colourComponentOfText(text->toStdString()));
    takeAudioColour(colour, AudioColourSource::Edit);
}

}  // namespace norvane

/*
 * Runs the lighting-editor page container, built by the control factory by class name, and moves
 * settings between the page's light data and its skin controls. Children are looked up by name
 * through control(), which caches every one it finds. showLightInfo and showAudioLightInfo push a
 * mode's settings into the lists, sliders, edits, palettes and checks. The getters and
 * readAudioLightInfo read them back, with missing controls giving 0, kNoColour or an empty result.
 * layoutForMode resets part of the page to a common default and, for keyboards only, overlays the
 * per-mode layout from keyboardLightModeLayout.
 */
#include "editors/light_pages/light_control_ui.h"

#include "editors/audio_light_rules.h"
#include "platform/debug_log.h"
#include "ui/button.h"
#include "ui/color_palette.h"
#include "ui/combo.h"
#include "ui/control_factory.h"
#include "ui/edit.h"
#include "ui/progress.h"

namespace norvane {
namespace {

const QString kModeList = QStringLiteral("light_combo_modeSelect");
const QString kBrightnessSlider = QStringLiteral("deng_light_slider");
const QString kSpeedSlider = QStringLiteral("deng_speed_slider");
const QString kForwardCheck = QStringLiteral("deng_FXL_check");
const QString kBackwardCheck = QStringLiteral("deng_FXR_check");
const QString kMultiColourCheck = QStringLiteral("deng_7color_check");
const QString kPalette = QStringLiteral("deng_Color_Pallet");
const QString kColourButton = QStringLiteral("deng_colordp_btn");
const QString kAlternateLedList = QStringLiteral("light_combo_ZZCCmodeSelect");
const QString kCustomGroupList = QStringLiteral("light_combo_custommodeSelect");
const QString kAudioModeList = QStringLiteral("light_combo_audiomodeSelect");
const QString kAudioPalette = QStringLiteral("deng_audioColor_Pallet");
const QString kAudioColourButton = QStringLiteral("deng_audiocolordp_btn");
const QString kAudioMultiColourCheck = QStringLiteral("deng_7audiocolor_check");
const QString kForegroundCheck = QStringLiteral("audio_FgColor_check");
const QString kBackgroundCheck = QStringLiteral("audio_BkColor_check");
const QString kAudioColourLayout = QStringLiteral("light_audiocolor_layout");
const QString kAudioPaletteLayout = QStringLiteral("audiocolorpallet_layout");
const QString kColourTabs = QStringLiteral("light_color_tablayout");
const QString kSameModeButton = QStringLiteral("deng_same_mode");

// The music light mode whose colours come from the music itself.
constexpr uint8_t kAudioModeWithoutColours = 3;

const char* const kShowAudioError = " SetAudioLightInfo control is NULL";
const char* const kReadAudioError = "GetAudioLightInfo control is NULL";
const char* const kAudioEditError = "GetLightAudioColor control is NULL";

QString editName(const char* prefix, ColourComponent component)
{
    // Builds names such as "deng_edit_G" or "deng_audioedit_B". Any component other than red or
    // green gives "B".
    const char* suffix = component == ColourComponent::Red ? "R" : component == ColourComponent::Green ? "G" : "B";
    return QString::fromLatin1(prefix) + QString::fromLatin1(suffix);
}

constexpr ColourComponent kComponents[] = {ColourComponent::Red, ColourComponent::Green, ColourComponent::Blue};

uint8_t componentOf(const RgbColour& colour, ColourComponent component)
{
    return component == ColourComponent::Red ? colour.red : component == ColourComponent::Green ? colour.green : colour.blue;
}

}  // namespace

void registerLightControlClass()
{
    // Once registered, the factory can build this control wherever a skin names kClassName.
    ui::ControlFactory::instance().registerClass(QString::fromLatin1(CLightControlUI::kClassName),
                                                 [] { return std::make_unique<CLightControlUI>(); });
}

ui::Control* CLightControlUI::control(const QString& name)
{
    // Found controls are cached by name, so later lookups skip the tree search.
    if (ui::Control* known = found_.value(name)) return known;
    // Not kept while missing: the skin may still be building the children.
    ui::Control* control = findControl(name);
    if (control != nullptr) found_.insert(name, control);
    return control;
}

void CLightControlUI::setShown(const QString& name, bool shown)
{
    if (ui::Control* found = control(name)) found->setVisible(shown);
}

void CLightControlUI::setEnabled(const QString& name, bool enabled)
{
    if (ui::Control* found = control(name)) found->setEnabled(enabled);
}

void CLightControlUI::setModeList(const std::vector<std::string>& names, const std::vector<bool>& visible,
                                  int brightnessMaximum, int speedMaximum)
{
    if (auto* list = control<ui::Combo>(kModeList)) {
        // The list is read again on every refresh of the page; the mode shown stays selected.
        const int selected = list->currentIndex();
        list->removeAllItems();
        for (size_t position = 0; position < names.size(); ++position) {
            const QString name = QString::fromStdString(names[position]);
            const int item = list->addItem(name, name);
            list->setItemHeight(item, kModeItemHeight);
            // If the visibility vector is shorter than the names, the items beyond it are hidden.
            list->setItemVisible(item, position < visible.size() && visible[position]);
        }
        // The old index is kept only while the new list is long enough. For example, selection 5
        // with a three-item list selects nothing (-1).
        list->selectItem(selected < list->count() ? selected : -1, false);
    }
    // Both sliders start at 0, and the caller supplies the maxima.
    if (auto* slider = control<ui::Slider>(kBrightnessSlider)) slider->setRange(0, brightnessMaximum);
    if (auto* slider = control<ui::Slider>(kSpeedSlider)) slider->setRange(0, speedMaximum);
}

void CLightControlUI::showLightInfo(const LightInfo& light)
{
    if (auto* list = control<ui::Combo>(kModeList)) list->selectItem(light.selectItem, false);
    if (auto* slider = control<ui::Slider>(kBrightnessSlider)) slider->setValue(light.light);
    if (auto* slider = control<ui::Slider>(kSpeedSlider)) slider->setValue(light.speed);
    // showChosenColour clears the multicolour check, so the stored flag must be set after it.
    showChosenColour(lightColourOf(light));
    if (auto* check = control<ui::Option>(kMultiColourCheck)) check->setSelected(light.multiColor != 0, false);
    showDirection(light.fx);
    if (auto* list = control<ui::Combo>(kAlternateLedList)) list->selectItem(light.zzccLedMode, false);
    if (auto* list = control<ui::Combo>(kCustomGroupList)) list->selectItem(light.customGroup, false);
    // Laid out last and from light.selectItem rather than the list, so the groups follow the mode
    // even without a mode list.
    layoutForMode(deviceKind_, light.selectItem);
}

void CLightControlUI::showChosenColour(const RgbColour& colour)
{
    for (ColourComponent component : kComponents) {
        setEditText(component, QString::number(componentOf(colour, component)));
    }
    if (auto* palette = control<ui::ColorPalette>(kPalette)) palette->setColor(argbOf(colour));
    if (ui::Control* button = control(kColourButton)) button->setBkColor(argbOf(colour));
    // A chosen plain colour ends any multicolour choice.
    if (auto* check = control<ui::Option>(kMultiColourCheck)) check->setSelected(false, false);
}

void CLightControlUI::showDirection(uint8_t fx)
{
    // fx 1 checks forward and 0 checks backward. Any other value leaves both unchecked.
    if (auto* check = control<ui::Option>(kForwardCheck)) check->setSelected(fx == 1, false);
    if (auto* check = control<ui::Option>(kBackwardCheck)) check->setSelected(fx == 0, false);
}

void CLightControlUI::layoutForMode(int kind, int mode)
{
    // These steps reset part of the page before any keyboard overlay: the extra lists hidden,
    // speed shown, direction and colour groups enabled, the first colour tab, horizontal texts and
    // no same-mode button.
    setShown(QStringLiteral("lightcustom_layout"), false);
    setShown(QStringLiteral("light_combo_ZZCCmodeSelectLayout"), false);
    setShown(QStringLiteral("light_combo_AudiomodeSelectLayout"), false);
    setShown(QStringLiteral("deng_speed_layout"), true);
    setEnabled(QStringLiteral("deng_fx_layout"), true);
    setEnabled(QStringLiteral("light_color_layout"), true);
    if (auto* tabs = control<ui::TabLayout>(kColourTabs)) tabs->selectItem(0);
    setShown(kSameModeButton, false);
    if (ui::Control* check = control(kForwardCheck)) check->setText(QString::fromLatin1(kHorizontalDirectionTexts.forward));
    if (ui::Control* check = control(kBackwardCheck)) check->setText(QString::fromLatin1(kHorizontalDirectionTexts.backward));
    // lighteffect_layout is enabled here, and the keyboard layout never changes it.
    setEnabled(QStringLiteral("lighteffect_layout"), true);
    // The other kinds of device lay their pages out themselves.
    if (kind == kKeyboardKind) applyKeyboardLayout(keyboardLightModeLayout(mode));
}

void CLightControlUI::applyKeyboardLayout(const LightModeLayout& layout)
{
    setEnabled(kMultiColourCheck, layout.multiColour);
    setEnabled(QStringLiteral("deng_color_layout"), layout.colour);
    setEnabled(QStringLiteral("colorpallet_layout"), layout.palette);
    setEnabled(QStringLiteral("deng_light_layout"), layout.brightness);
    // Speed has three states: Hidden hides the group, Disabled shows it greyed, and Enabled shows
    // it usable.
    setShown(QStringLiteral("deng_speed_layout"), layout.speed != GroupState::Hidden);
    setEnabled(QStringLiteral("deng_speed_layout"), layout.speed == GroupState::Enabled);
    setEnabled(QStringLiteral("deng_fx_layout"), layout.direction);
    setEnabled(QStringLiteral("light_color_layout"), layout.colourLayout);
    setShown(QStringLiteral("light_combo_ZZCCmodeSelectLayout"), layout.alternateLedList);
    setShown(QStringLiteral("light_combo_AudiomodeSelectLayout"), layout.audioModeList);
    setShown(QStringLiteral("lightcustom_layout"), layout.customLayout);
    if (auto* tabs = control<ui::TabLayout>(kColourTabs)) tabs->selectItem(layout.colourPage);
    if (ui::Control* check = control(kForwardCheck)) check->setText(QString::fromLatin1(layout.directionTexts.forward));
    if (ui::Control* check = control(kBackwardCheck)) check->setText(QString::fromLatin1(layout.directionTexts.backward));
    // The button needs both the mode's counterpart flag and the permission stored by
    // setSameModeAvailable.
    setShown(kSameModeButton, layout.sameModeButton && sameModeAvailable_ != 0);
}

void CLightControlUI::setSameModeAvailable(bool available)
{
    sameModeAvailable_ = available ? 1 : 0;
    // Laying out again at once makes the same-mode button follow the new permission for the mode
    // now selected.
    layoutForMode(deviceKind_, selectedMode());
}

int CLightControlUI::selectedMode()
{
    auto* list = control<ui::Combo>(kModeList);
    // A missing list reads as mode 0. The getters below likewise read a missing control as 0, or
    // as kNoColour for colours.
    return list != nullptr ? list->currentIndex() : 0;
}

int CLightControlUI::brightness()
{
    auto* slider = control<ui::Slider>(kBrightnessSlider);
    return slider != nullptr ? slider->value() : 0;
}

int CLightControlUI::speed()
{
    auto* slider = control<ui::Slider>(kSpeedSlider);
    return slider != nullptr ? slider->value() : 0;
}

QString CLightControlUI::editText(ColourComponent component)
{
    ui::Control* edit = control(editName("deng_edit_", component));
    return edit != nullptr ? edit->text() : QString();
}

void CLightControlUI::setEditText(ColourComponent component, const QString& text)
{
    if (ui::Control* edit = control(editName("deng_edit_", component))) edit->setText(text);
}

uint32_t CLightControlUI::paletteColour()
{
    auto* palette = control<ui::ColorPalette>(kPalette);
    return palette != nullptr ? palette->color() : kNoColour;
}

bool CLightControlUI::multiColour()
{
    auto* check = control<ui::Option>(kMultiColourCheck);
    return check != nullptr && check->isSelected();
}

int CLightControlUI::alternateLedMode()
{
    auto* list = control<ui::Combo>(kAlternateLedList);
    return list != nullptr ? list->currentIndex() : 0;
}

int CLightControlUI::customGroup()
{
    auto* list = control<ui::Combo>(kCustomGroupList);
    return list != nullptr ? list->currentIndex() : 0;
}

uint32_t CLightControlUI::colourOptionColour(int option)
{
    // Option numbers map to names such as "color_option_3". A missing button gives kNoColour.
    ui::Control* button = control(QStringLiteral("color_option_%1").arg(option));
    return button != nullptr ? button->bkColor() : kNoColour;
}

uint32_t CLightControlUI::audioColourOptionColour(int option)
{
    ui::Control* button = control(QStringLiteral("audiocolor_option_%1").arg(option));
    return button != nullptr ? button->bkColor() : kNoColour;
}

uint32_t CLightControlUI::audioPaletteColour()
{
    auto* palette = control<ui::ColorPalette>(kAudioPalette);
    return palette != nullptr ? palette->color() : kNoColour;
}

std::optional<QString> CLightControlUI::audioEditText(ColourComponent component)
{
    ui::Control* edit = control(editName("deng_audioedit_", component));
    // Unlike the plain edits, a missing audio edit is logged and reported as no value rather than
    // as an empty text.
    if (edit == nullptr) {
        debugLog(kAudioEditError);
        return std::nullopt;
    }
    return edit->text();
}

bool CLightControlUI::showAudioLightInfo(const AudioLightInfo& info)
{
    auto* list = control<ui::Combo>(kAudioModeList);
    auto* palette = control<ui::ColorPalette>(kAudioPalette);
    ui::Control* button = control(kAudioColourButton);
    auto* multiColourCheck = control<ui::Option>(kAudioMultiColourCheck);
    auto* foreground = control<ui::Option>(kForegroundCheck);
    auto* background = control<ui::Option>(kBackgroundCheck);
    ui::Control* colourLayout = control(kAudioColourLayout);
    ui::Control* paletteLayout = control(kAudioPaletteLayout);
    ui::Control* edits[3];
    for (size_t index = 0; index < 3; ++index) edits[index] = control(editName("deng_audioedit_", kComponents[index]));
    // All eleven controls are checked before anything changes, so an incomplete skin leaves both
    // the page and audioLight_ untouched.
    if (list == nullptr || palette == nullptr || button == nullptr || multiColourCheck == nullptr || foreground == nullptr ||
        background == nullptr || colourLayout == nullptr || paletteLayout == nullptr || edits[0] == nullptr ||
        edits[1] == nullptr || edits[2] == nullptr) {
        debugLog(kShowAudioError);
        return false;
    }

    // Kept whole so readAudioLightInfo can return the fields this page does not edit unchanged.
    audioLight_ = info;
    list->selectItem(info.audioMode, false);
    // The edits, palette and button all show the one colour editedAudioColour derives from info.
    const RgbColour colour = editedAudioColour(info);
    for (size_t index = 0; index < 3; ++index) edits[index]->setText(QString::number(componentOf(colour, kComponents[index])));
    palette->setColor(argbOf(colour));
    button->setBkColor(argbOf(colour));
    const bool foregroundEdited = editsForeground(info);
    // The two checks are set as a pair, with exactly one selected, according to editsForeground.
    background->setSelected(!foregroundEdited, false);
    foreground->setSelected(foregroundEdited, false);
    // The multicolour check applies only to the foreground. When the background is edited, the
    // check is disabled and keeps its previous selection.
    multiColourCheck->setEnabled(foregroundEdited);
    if (foregroundEdited) multiColourCheck->setSelected(info.sevenColorFlags != 0, false);
    // Music mode 3 takes its colours from the music, so both colour groups are disabled for it.
    const bool colours = info.audioMode != kAudioModeWithoutColours;
    colourLayout->setEnabled(colours);
    paletteLayout->setEnabled(colours);
    return true;
}

std::optional<AudioLightInfo> CLightControlUI::readAudioLightInfo(bool takeColour)
{
    auto* multiColourCheck = control<ui::Option>(kAudioMultiColourCheck);
    auto* foreground = control<ui::Option>(kForegroundCheck);
    auto* background = control<ui::Option>(kBackgroundCheck);
    auto* list = control<ui::Combo>(kAudioModeList);
    ui::Control* button = control(kAudioColourButton);
    if (multiColourCheck == nullptr || foreground == nullptr || background == nullptr || list == nullptr || button == nullptr) {
        debugLog(kReadAudioError);
        return std::nullopt;
    }
    // Starts from the last shown info, so fields without controls keep their values.
    AudioLightInfo info = audioLight_;
    // With no selection (-1), the mode stays as last shown.
    if (list->currentIndex() >= 0) info.audioMode = static_cast<uint8_t>(list->currentIndex());
    info.sevenColorFlags = multiColourCheck->isSelected() ? 1 : 0;
    info.colorTypeFlags = colourTypeAfterChecks(info.colorTypeFlags, background->isSelected(), foreground->isSelected());
    // Only with takeColour does the colour button's colour replace the stored colour. The button
    // must exist either way, or nothing is read.
    if (takeColour) info = withAudioColour(info, rgbOf(button->bkColor()), AudioColourSource::ColourButton);
    return info;
}

}  // namespace norvane

/*
 * Implements the device page control in "device_switch". It finds its own key buttons, key editor,
 * light editor and profile control in its subtree and passes the device object's display calls on
 * to them. The key buttons are the CDeviceKeyButtonUI children of the first control with the
 * "SelectPanel" interface, found once and kept. A control number is an index into that list, while
 * a key number comes from a button's "key_<digits>" name. Light visibility is kept per button and
 * reset when the visibility watcher's change count moves. The methods that call a found control do
 * nothing when that control is absent.
 */
#include "shell/device_pages/device_page_ui.h"

#include "controls/device_key_button_ui.h"
#include "controls/device_window_messages.h"
#include "controls/mp_device_power_ui.h"
#include "editors/light_pages/light_control_ui.h"
#include "editors/pages/key_set_control_ui.h"
#include "models/key_marks.h"
#include "profiles/page/device_profile_ui.h"
#include "ui/window.h"

#include <QWidget>

namespace norvane {

std::optional<size_t> keyNumberOfButtonName(const QString& name)
{
    static const QString prefix = QStringLiteral("key_");
    // Accepts only "key_" followed by one or more digits; for example, "key_12" gives 12, while
    // "key_" and "key_1a" give nothing.
    if (!name.startsWith(prefix) || name.size() == prefix.size()) return std::nullopt;
    const QStringView digits = QStringView(name).mid(prefix.size());
    for (QChar digit : digits) {
        if (!digit.isDigit()) return std::nullopt;
    }
    bool ok = false;
    // A digit string that does not convert, for example one too long for the type, fails through
    // ok instead of giving a wrong number.
    const qulonglong number = digits.toULongLong(&ok);
    if (!ok) return std::nullopt;
    return static_cast<size_t>(number);
}

CDeviceProfileUI* CDevicePageUI::profileControl()
{
    // A kept result, null included, is reused; the optional tells "searched, none found" apart
    // from "not searched yet".
    if (profileControl_) return *profileControl_;
    CDeviceProfileUI* found = nullptr;
    // forEach visits the whole subtree, but only the first profile control found is kept.
    forEach([&found](Control& control) {
        if (found == nullptr) found = dynamic_cast<CDeviceProfileUI*>(&control);
    });
    profileControl_ = found;
    return found;
}

CDeviceKeyButtonUI* CDevicePageUI::keyButton(size_t keyNumber)
{
    for (CDeviceKeyButtonUI* button : keyButtons()) {
        // A linear search by name; a button whose name has no key number gives an empty optional,
        // which never equals keyNumber.
        if (keyNumberOfButtonName(button->name()) == keyNumber) return button;
    }
    return nullptr;
}

CKeySetControlUI* CDevicePageUI::keyEditor()
{
    // Unlike the profile control, the key editor is searched for again on every call.
    CKeySetControlUI* editor = nullptr;
    forEach([&editor](Control& control) {
        if (editor == nullptr) editor = dynamic_cast<CKeySetControlUI*>(&control);
    });
    return editor;
}

CLightControlUI* CDevicePageUI::lightEditor()
{
    return find<CLightControlUI>(QStringLiteral("LightControlItem"));
}

std::vector<KeyButtonControl> CDevicePageUI::keyButtonControls()
{
    std::vector<KeyButtonControl> controls;
    for (const CDeviceKeyButtonUI* button : keyButtons()) {
        // Each entry pairs a button's name with its user data, both converted to std::string, in
        // the order of keyButtons.
        controls.push_back({button->name().toStdString(), button->userData().toStdString()});
    }
    return controls;
}

void CDevicePageUI::setLightColour(size_t control, const LightControlColour& colour)
{
    if (CDeviceKeyButtonUI* button = keyButtonAt(control)) {
        // Packs the channels as 0xRRGGBB; for example, red 255, green 128 and blue 0 give
        // 0xFF8000.
        const uint32_t rgb = uint32_t{colour.red} << 16 | uint32_t{colour.green} << 8 | colour.blue;
        button->setLightLayer(rgb, colour.alpha, true);
    }
}

bool CDevicePageUI::isLightControlVisible(size_t control)
{
    // Visible on the page as it stands: the key and every container up to the window are shown
    // (a key of a page or tab that is not selected is not).
    const CDeviceKeyButtonUI* button = keyButtonAt(control);
    if (button == nullptr || button->widget() == nullptr) return false;
    // The stored values are reset to unknown (-1) when the watcher's change count has moved or the
    // number of buttons differs from the stored size.
    if (lightControlVisibleAt_ != lightVisibilityWatcher_.changes() || lightControlVisible_.size() != keyButtons().size()) {
        lightControlVisible_.assign(keyButtons().size(), -1);
        lightControlVisibleAt_ = lightVisibilityWatcher_.changes();
    }
    // The index is within range because keyButtonAt returned a button and the stored size matches
    // the button count.
    int8_t& visible = lightControlVisible_[control];
    if (visible < 0) {
        const QWidget* key = button->widget();
        // Worked out once per reset, against the key's top-level widget, and stored as 1 or 0.
        visible = key->isVisibleTo(key->window()) ? 1 : 0;
    }
    return visible == 1;
}

void CDevicePageUI::setLightVisibilityHandler(std::function<void()> handler)
{
    // Called for its effect: finding the buttons registers their widgets with the watcher before
    // the handler is set.
    keyButtons();  // finding the key buttons starts watching them
    lightVisibilityWatcher_.setHandler(std::move(handler));
}

KeyButtonMarks CDevicePageUI::keyButtonMarks(size_t control)
{
    const CDeviceKeyButtonUI* button = keyButtonAt(control);
    if (button == nullptr) return kUnmarkedKey;
    // Any nonzero value of either property counts as a mark.
    return KeyButtonMarks{button->unsetImageHidden() != 0, button->keyFlag() != 0};
}

void CDevicePageUI::setKeyButtonMarks(size_t control, const KeyButtonMarks& marks)
{
    if (CDeviceKeyButtonUI* button = keyButtonAt(control)) {
        button->setUnsetImageHidden(marks.unsetImageHidden ? 1 : 0);
        button->setKeyFlag(marks.keyFlag ? 1 : 0);
    }
}

void CDevicePageUI::setKeyButtonEnabled(size_t control, bool enabled)
{
    if (CDeviceKeyButtonUI* button = keyButtonAt(control)) button->setEnabled(enabled);
}

void CDevicePageUI::selectFunctionTab(int tab)
{
    if (auto* tabs = find<ui::TabLayout>(QStringLiteral("device_function_switch"))) tabs->selectItem(tab);
}

void CDevicePageUI::selectKeyFunctionTab(int tab)
{
    if (auto* tabs = find<ui::TabLayout>(QStringLiteral("device_key_function_switch"))) tabs->selectItem(tab);
}

// The key editor's place shows a hint until a key is chosen; then the editor takes it.
void CDevicePageUI::showKeyEditorPanel()
{
    if (Control* hint = findControl(QStringLiteral("key_select_hint"))) hint->setVisible(false);
    if (Control* editor = findControl(QStringLiteral("KeySetControlItem"))) editor->setVisible(true);
}

void CDevicePageUI::hideKeyEditorPanel()
{
    if (Control* editor = findControl(QStringLiteral("KeySetControlItem"))) editor->setVisible(false);
    if (Control* hint = findControl(QStringLiteral("key_select_hint"))) hint->setVisible(true);
}

// The key editor edits the keys of the first layer.
void CDevicePageUI::showKeyAssignment(KeyLayer layer, const KeyEntry& key)
{
    // Keys of any layer other than the first are ignored.
    if (layer != KeyLayer::First) return;
    if (CKeySetControlUI* editor = keyEditor()) editor->editKey(key);
}

// A key whose first-layer assignment differs from its default carries the first-layer mark, one
// changed in the second layer the second-layer mark.
void CDevicePageUI::rebuildKeyPage(const std::vector<KeyEntry>& firstLayer, const std::vector<KeyEntry>& secondLayer)
{
    for (CDeviceKeyButtonUI* button : keyButtons()) {
        const std::optional<size_t> key = keyNumberOfButtonName(button->name());
        if (!key) continue;
        // A key number beyond the end of a layer counts as unchanged in that layer.
        const bool firstChanged = *key < firstLayer.size() && isChangedKey(firstLayer[*key]);
        const bool secondChanged = *key < secondLayer.size() && isChangedKey(secondLayer[*key]);
        // The "unset" image is hidden while the key is changed, so the two properties move in
        // opposite directions.
        button->setUnsetImageHidden(firstChanged ? 0 : 1);
        button->setKeyFlag(firstChanged ? 1 : 0);
        button->setSetImageHidden(secondChanged ? 0 : 1);
    }
}

void CDevicePageUI::showMacroNames(const std::vector<std::string>& names)
{
    if (CKeySetControlUI* editor = keyEditor()) editor->setMacroNames(names);
}

// The keyboard's brightness and speed both run from 0 to 4.
void CDevicePageUI::showLightModeList(const LightModeList& modes)
{
    constexpr int kLevelMaximum = 4;
    // The same maximum serves both brightness and speed.
    if (CLightControlUI* editor = lightEditor()) editor->setModeList(modes.names, modes.visible, kLevelMaximum, kLevelMaximum);
}

void CDevicePageUI::showSettings(const DevicePageSettings& settings)
{
    // The settings page is refreshed even when there is no light editor; only the light and audio
    // information need one.
    settingsPage_.refreshSettingsPage(settings.system);
    CLightControlUI* editor = lightEditor();
    if (editor == nullptr) return;
    editor->showLightInfo(settings.light);
    editor->showAudioLightInfo(settings.audio);
}

// Colour records change nothing on this page.
void CDevicePageUI::showColourRecord(const ColourRecord&) {}

std::string CDevicePageUI::openProfileList(const std::string& dataFolder, const std::string& defaultProfilePath,
                                           DeviceKind kind)
{
    CDeviceProfileUI* profiles = profileControl();
    if (profiles == nullptr) return {};
    // The kind goes to the profile control and the light editor before the paths are set and the
    // list is built; tab 1 is then selected.
    profiles->setDeviceKind(kind);
    if (CLightControlUI* editor = lightEditor()) editor->setDeviceKind(static_cast<int>(kind));
    profiles->setPaths(dataFolder, defaultProfilePath);
    profiles->initList();
    profiles->selectTab(1);
    // The id of the profile that the list settled on; empty when the page has no profile control.
    return profiles->currentProfileId();
}

std::string CDevicePageUI::reloadCurrentProfile()
{
    CDeviceProfileUI* profiles = profileControl();
    if (profiles == nullptr) return {};
    profiles->initList();
    return profiles->currentProfileId();
}

void CDevicePageUI::setPowerDisplayHasStatus(bool hasStatus)
{
    if (powerPage_ != nullptr) powerPage_->setStatusAreaVisible(hasStatus);
}

void CDevicePageUI::showPowerStatus(const StatusRecord& record)
{
    // The record's bytes are passed as a pointer and a length.
    if (powerPage_ != nullptr) powerPage_->showPowerStatus(record.bytes.data(), record.bytes.size());
}

void CDevicePageUI::sendPageValue(uint8_t value)
{
    // Posted with the value as the first parameter; a page outside a window sends nothing.
    if (ui::Window* owner = window()) owner->postMessage(WM_DEVICE_PAGE_VALUE_MSG, value, 0);
}

const std::vector<CDeviceKeyButtonUI*>& CDevicePageUI::keyButtons()
{
    // Found once: buttons added to or removed from the panel later are not seen.
    if (keyButtons_) return *keyButtons_;
    // The list is created before the search, so a page without a panel keeps an empty list and
    // does not search again.
    keyButtons_.emplace();
    Control* panel = nullptr;
    forEach([&panel](Control& control) {
        if (panel == nullptr && control.hasInterface(u"SelectPanel")) panel = &control;
    });
    if (panel == nullptr) return *keyButtons_;
    for (int index = 0; index < panel->childCount(); ++index) {
        auto* button = dynamic_cast<CDeviceKeyButtonUI*>(panel->childAt(index));
        if (button == nullptr) continue;
        keyButtons_->push_back(button);
        // A button without a widget is still listed but not watched.
        if (button->widget() != nullptr) lightVisibilityWatcher_.watch(*button->widget());
    }
    return *keyButtons_;
}

CDeviceKeyButtonUI* CDevicePageUI::keyButtonAt(size_t control)
{
    const std::vector<CDeviceKeyButtonUI*>& buttons = keyButtons();
    // A control number out of range gives null, which every caller above checks.
    return control < buttons.size() ? buttons[control] : nullptr;
}

}  // namespace norvane

#pragma once

#include "editors/settings_page/keyboard_settings_page.h"
#include "models/device_page.h"
#include "shell/device_pages/light_visibility_watcher.h"
#include "ui/container.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace norvane {

class CDeviceKeyButtonUI;
class CLightControlUI;
class CKeySetControlUI;
class CDeviceProfileUI;
class CMpDevicePowerUI;

// The page of one device model in the main window, built from the model's page skin, whose root
// element names the class: "MovantisKeyboardDevice" for the keyboard, "MovantisUSBDevice" for the
// other models. It is what the device object sees as its DevicePage: the key buttons of the
// "SelectPanel" (key_n / light_n), the function tabs, the key editor panel, the profile list
// control (with the page tabs) of the device's data folder, the keyboard settings page and the
// device's power page.
//
// The editors of the page (lighting, key assignment, macros) fill the empty areas
// "LightControlItem", "KeySetControlItem" and "MacroControlItem"; until they do, what only they
// would show is not shown.
class CDevicePageUI : public ui::HorizontalLayout, public DevicePage {
public:
    static constexpr const char* kKeyboardClass = "MovantisKeyboardDevice";
    static constexpr const char* kBaseClass = "MovantisUSBDevice";

    explicit CDevicePageUI(QString className) : className_(std::move(className)), settingsPage_(this) {}

    QString className() const override { return className_; }
    bool isKeyboardPage() const { return className_ == QLatin1String(kKeyboardClass); }

    // The device's power page, which shows its status; none until set.
    void setPowerPage(CMpDevicePowerUI* powerPage) { powerPage_ = powerPage; }
    CMpDevicePowerUI* powerPage() const { return powerPage_; }
    // The profile list control of the page (opened by openProfileList); null when the skin has
    // none.
    CDeviceProfileUI* profileControl();
    KeyboardSettingsPage& settingsPage() { return settingsPage_; }
    // The key editor's place shows its hint again.
    void hideKeyEditorPanel();
    // The key button with this key number ("key_n"), if the page has one.
    CDeviceKeyButtonUI* keyButton(size_t keyNumber);
    // The key assignment editor of the page, if its skin has one.
    CKeySetControlUI* keyEditor();

    // The lighting editor of the page ("LightControlItem"), if its skin has one.
    CLightControlUI* lightEditor();

    std::vector<KeyButtonControl> keyButtonControls() override;
    void setLightColour(size_t control, const LightControlColour& colour) override;
    bool isLightControlVisible(size_t control) override;
    void setLightVisibilityHandler(std::function<void()> handler) override;
    KeyButtonMarks keyButtonMarks(size_t control) override;
    void setKeyButtonMarks(size_t control, const KeyButtonMarks& marks) override;
    void setKeyButtonEnabled(size_t control, bool enabled) override;
    void selectFunctionTab(int tab) override;
    void selectKeyFunctionTab(int tab) override;
    void showKeyEditorPanel() override;
    void showKeyAssignment(KeyLayer layer, const KeyEntry& key) override;
    void rebuildKeyPage(const std::vector<KeyEntry>& firstLayer, const std::vector<KeyEntry>& secondLayer) override;
    void showMacroNames(const std::vector<std::string>& names) override;
    void showLightModeList(const LightModeList& modes) override;
    void showSettings(const DevicePageSettings& settings) override;
    void showColourRecord(const ColourRecord& record) override;
    std::string openProfileList(const std::string& dataFolder, const std::string& defaultProfilePath,
                                DeviceKind kind) override;
    std::string reloadCurrentProfile() override;
    void setPowerDisplayHasStatus(bool hasStatus) override;
    void showPowerStatus(const StatusRecord& record) override;
    void sendPageValue(uint8_t value) override;

private:
    // The "DeviceKeyButton" children of the page's "SelectPanel", in order; found once.
    const std::vector<CDeviceKeyButtonUI*>& keyButtons();
    CDeviceKeyButtonUI* keyButtonAt(size_t control);

    QString className_;
    std::optional<std::vector<CDeviceKeyButtonUI*>> keyButtons_;
    LightVisibilityWatcher lightVisibilityWatcher_;
    // Per light control, whether it is visible on the page (-1: not known), as of a number of
    // the watcher's changes: the frame timer asks for every light many times a second.
    std::vector<int8_t> lightControlVisible_;
    uint64_t lightControlVisibleAt_ = 0;
    CMpDevicePowerUI* powerPage_ = nullptr;
    std::optional<CDeviceProfileUI*> profileControl_;
    KeyboardSettingsPage settingsPage_;
};

// The key number of a key button name "key_n"; none for any other name.
std::optional<size_t> keyNumberOfButtonName(const QString& name);

}  // namespace norvane

#pragma once

#include "models/device_page.h"
#include "profiles/profile_list.h"
#include "shell/device_pages/light_visibility_watcher.h"
#include "ui/container.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace norvane {

class CDeviceKeyButtonUI;
class CLightControlUI;
class CMpDevicePowerUI;

// The page of one device model in the main window, built from the model's page skin, whose root
// element names the class: "MovantisKeyboardDevice" for the keyboard, "MovantisUSBDevice" for the
// other models. It is what the device object sees as its DevicePage: the key buttons of the
// "SelectPanel" (key_n / light_n), the function tabs, the key editor panel, the profile list of
// the device's data folder and the device's power page.
//
// The editors of the page (lighting, key assignment, macros, settings, the profile drop-down) fill
// the empty areas "LightControlItem", "KeySetControlItem", "MacroControlItem", the settings page and
// "DeviceProfileItem"; until they do, what only they would show is not shown.
class CDevicePageUI : public ui::HorizontalLayout, public DevicePage {
public:
    static constexpr const char* kKeyboardClass = "MovantisKeyboardDevice";
    static constexpr const char* kBaseClass = "MovantisUSBDevice";

    explicit CDevicePageUI(QString className) : className_(std::move(className)) {}

    QString className() const override { return className_; }
    bool isKeyboardPage() const { return className_ == QLatin1String(kKeyboardClass); }

    // The device's power page, which shows its status; none until set.
    void setPowerPage(CMpDevicePowerUI* powerPage) { powerPage_ = powerPage; }
    CMpDevicePowerUI* powerPage() const { return powerPage_; }
    // The profiles of the device, opened by openProfileList.
    ProfileList& profileList() { return profileList_; }

    // The page tab options by number: 1 "deng_Op_tab", 2 "key_Op_tab", 3 "macro_Op_tab",
    // 4 "system_Op_tab", 5 "cursor_Op_tab", 6 "6533_voice_Op_tab", 7 "magic_Op_tab",
    // 8 "Virtual7.1_Op_tab". Selects one without notifying and clears the others; any other
    // number clears all.
    void selectTab(int tab);
    // The key button with this key number ("key_n"), if the page has one.
    CDeviceKeyButtonUI* keyButton(size_t keyNumber);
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
    void showTabsOfKind(DeviceKind kind);

    QString className_;
    std::optional<std::vector<CDeviceKeyButtonUI*>> keyButtons_;
    LightVisibilityWatcher lightVisibilityWatcher_;
    CMpDevicePowerUI* powerPage_ = nullptr;
    ProfileList profileList_;
};

// The key number of a key button name "key_n"; none for any other name.
std::optional<size_t> keyNumberOfButtonName(const QString& name);

}  // namespace norvane

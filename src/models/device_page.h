#pragma once

#include "device/status_record.h"
#include "device/supported_interface_table.h"
#include "profiles/profile_records.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace norvane {

// The colour record of a device: colour mode (for the keyboard's music-reactive light the
// sub-effect), a value and a type byte.
struct ColourRecord {
    int mode = 0;
    int value = 0;
    uint8_t type = 0;

    friend bool operator==(const ColourRecord&, const ColourRecord&) = default;
};

// A "DeviceKeyButton" of the page's "SelectPanel": its control name ("key_n" makes it the key
// button of key number n) and its user data ("light_n" makes it the light control of LED n).
struct KeyButtonControl {
    std::string name;
    std::string userData;
};

// The two marks a key button carries on the key page: its unset image shows while
// unsetImageHidden is false, and keyFlag says the button is marked.
struct KeyButtonMarks {
    bool unsetImageHidden = true;
    bool keyFlag = false;

    friend bool operator==(const KeyButtonMarks&, const KeyButtonMarks&) = default;
};

// The colour a light control shows: the colour frame entry of its LED.
struct LightControlColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    friend bool operator==(const LightControlColour&, const LightControlColour&) = default;
};

enum class KeyLayer { First, Second };

// The names, visible flags and device codes of the light modes the lighting editor lists; the
// position in the lists is the mode number the profile stores.
struct LightModeList {
    std::vector<std::string> names;
    std::vector<bool> visible;
    std::vector<uint8_t> codes;

    friend bool operator==(const LightModeList&, const LightModeList&) = default;
};

// What the page shows of the device's settings.
struct DevicePageSettings {
    LightInfo light;
    ColourRecord colour;
    SystemStages system;
    AudioLightInfo audio;
};

// The page of one device object as the model reaches it: the controls of the device picture, the
// function tabs, the key editor, the lighting and settings editors, the profile list and the power
// display. The user-interface side implements it; every call comes from the user-interface thread.
// A control is named by its position in the list keyButtonControls() returned.
class DevicePage {
public:
    virtual ~DevicePage() = default;

    // Every "DeviceKeyButton" child of "SelectPanel", in order; empty when the page has no
    // "SelectPanel".
    virtual std::vector<KeyButtonControl> keyButtonControls() = 0;
    virtual void setLightColour(size_t control, const LightControlColour& colour) = 0;
    virtual bool isLightControlVisible(size_t control) = 0;
    // The page calls the handler whenever light controls were shown or hidden (a tab, the page or
    // the window changed), so that the model shows its frame on what is visible now. One handler;
    // an empty one removes it.
    virtual void setLightVisibilityHandler(std::function<void()> handler) = 0;
    virtual KeyButtonMarks keyButtonMarks(size_t control) = 0;
    virtual void setKeyButtonMarks(size_t control, const KeyButtonMarks& marks) = 0;
    virtual void setKeyButtonEnabled(size_t control, bool enabled) = 0;

    // The selected tabs of "device_function_switch" and "device_key_function_switch".
    virtual void selectFunctionTab(int tab) = 0;
    virtual void selectKeyFunctionTab(int tab) = 0;

    // The key editor panel, and the assignment of the key selected in a layer.
    virtual void showKeyEditorPanel() = 0;
    virtual void showKeyAssignment(KeyLayer layer, const KeyEntry& key) = 0;
    // The key page built anew from both layers' key lists (marks of the changed keys included).
    virtual void rebuildKeyPage(const std::vector<KeyEntry>& firstLayer, const std::vector<KeyEntry>& secondLayer) = 0;

    // The lists of the editors: macro names in list order, light modes.
    virtual void showMacroNames(const std::vector<std::string>& names) = 0;
    virtual void showLightModeList(const LightModeList& modes) = 0;
    // Light settings, colour record, light mode and the keyboard's system settings.
    virtual void showSettings(const DevicePageSettings& settings) = 0;
    // The colour record alone, for the lighting editor.
    virtual void showColourRecord(const ColourRecord& record) = 0;

    // The profile list of the page: set up for the device's data folder, default profile and kind,
    // its list created or read, the first page tab selected. Returns the selected profile's id.
    virtual std::string openProfileList(const std::string& dataFolder, const std::string& defaultProfilePath,
                                        DeviceKind kind) = 0;
    // The list file read again and its selected entry selected; returns that profile's id.
    virtual std::string reloadCurrentProfile() = 0;

    // The power display: whether the device has a status to show, the status record, and the
    // record's page value for the page window (message 3329).
    virtual void setPowerDisplayHasStatus(bool hasStatus) = 0;
    virtual void showPowerStatus(const StatusRecord& record) = 0;
    virtual void sendPageValue(uint8_t value) = 0;
};

}  // namespace norvane

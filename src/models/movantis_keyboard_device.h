#pragma once

#include "device/device_tables.h"
#include "device/profile_settings_block.h"
#include "models/key_index_maps.h"
#include "models/keyboard_lighting_engine.h"
#include "models/movantis_usb_device.h"
#include "profiles/keyboard_profiledata.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace norvane {

// The RT-C350 keyboard (kinds 1 and 9, direct and through its receiver). It learns its key layout
// from the keyboard's own tables, keeps the profile document in step with the keyboard's onboard
// settings, writes key assignments, macros and settings to the keyboard, and follows the events
// the keyboard reports. The lighting engine is attached separately (SetLightingEngine).
class CMovantisKeyboardDevice : public CMovantisUSBDevice {
public:
    static constexpr uint32_t kEventThreadStopLimitMs = 500;
    // The onboard custom colour mode, which the keyboard reports on every settings read.
    static constexpr uint8_t kCustomColourMode = 20;
    // The Fn key: its button is enabled on page type 1 and disabled on page type 2.
    static constexpr size_t kFnKeyNumber = 110;

    explicit CMovantisKeyboardDevice(HidBackend& backend, DeviceFolders folders = DeviceFolders::fromEnvironment());
    ~CMovantisKeyboardDevice() override;

    std::string_view ClassName() const override { return "MovantisKeyboardDevice"; }

    // Takes ownership; the engine is destroyed after the event threads have stopped.
    void SetLightingEngine(std::unique_ptr<KeyboardLightingEngine> engine);

    // Reads the information block and the key and LED tables and rebuilds the key maps. Only
    // while the command channel is opened; a failed read leaves tables and maps as they were.
    void ReadDeviceTables();
    // Reads the active onboard profile's settings block into the mirrors and the profile document
    // (saved). Only while the command channel is opened; a failed read changes nothing.
    void ReadSettings();
    // The id of the profile to work on (its file is the id + ".Json" in the data folder).
    void SetProfilePath(const std::string& profileId) { profileId_ = profileId; }

    // Mirrors.
    const KeyIndexMaps& KeyMaps() const { return maps_; }
    const KeyTable& KeyTableMirror() const { return keyTable_; }
    const LedTable& LedTableMirror() const { return ledTable_; }
    const ProfileSettingsBlock& SettingsBlock() const { return settingsBlock_; }
    uint8_t ActiveOnboardProfile() const { return activeOnboardProfile_.load(); }
    // The value event code 0x11xy stores (x); not used by the keyboard itself.
    uint8_t EventValue() const { return eventValue_.load(); }
    const SystemStages& SystemSettings() const { return systemSettings_; }
    // The settings page's record: kept as the mirror and given to the profile document, which
    // keeps it until SaveProfile; the keyboard learns it with WriteSettings.
    void SetSystemSettings(const SystemStages& stages);
    const std::vector<KeyEntry>& KeyList() const { return keys_; }
    // The first-layer key list as the key editor changed it; also given to the profile document,
    // which keeps it until SaveProfile.
    void SetKeyList(std::vector<KeyEntry> keys);
    // One key's new assignment, from the key editor: into the key list and the profile document
    // (the key's default stays). False for a key number the list does not have.
    bool SetKeyAssignment(size_t keyNumber, KeyCode assignment);
    const std::vector<KeyEntry>& SecondLayerKeyList() const { return secondKeys_; }
    void SetSecondLayerKeyList(std::vector<KeyEntry> keys) { secondKeys_ = std::move(keys); }
    const LightModeList& LightModes() const { return lightModes_; }
    const std::vector<std::string>& LightEffectNames() const { return lightEffectNames_; }
    const std::vector<std::string>& MacroNames() const { return macroNames_; }
    CKeyboardProfiledata& Document() { return document_; }

    void AttachPage(DevicePage& page) override;
    void ApplyLightSettings() override;
    void SyncOnConnect() override;
    void SyncOnDeviceEvent() override;
    void RefreshStatus() override;
    bool IsReceiverLinkUp() override;
    int LoadProfile() override;
    void RefreshPage() override;
    void RepairMacroAssignments() override;
    void RestoreDefaults() override;
    std::vector<uint8_t> CollectMacroList() override;
    int WriteKeys(int profile, const std::vector<KeyEntry>& keys) override;
    int WriteCurrentKeys(int profile) override;
    int WriteCurrentSecondKeys(int profile) override;
    int WriteSecondKeys(int profile, const std::vector<KeyEntry>& keys) override;
    int WriteMacros(const std::vector<uint8_t>& macros) override;
    int WriteSettings(int profile, int activeProfile) override;
    void LoadLibraries() override;
    void ShowFunctionPage(int pageType) override;
    void LoadProfileFile() override;
    std::string ProfilePath() const override;
    void SaveProfile() override;
    void SetTypeIndex(int index) override;
    void SetLightSettings(const LightInfo& settings) override;
    void SelectKey(int keyNumber) override;
    void SelectSecondLayerKey(int keyNumber) override;
    // Shows the frame only while host lighting control is on.
    void RenderFrame() override;
    void FeedAudioLevels(std::span<const int32_t> values) override;
    void FeedAudioBands(std::span<const int32_t> values) override;
    // The outside colour key by key (by key number), for the outside colour mode (30). Any thread:
    // the lighting engine is attached before the keyboard is used.
    void FeedOutsideKeyColours(std::span<const lighting::Rgb> colours);

    // Writes the profile's colours of a custom group to that group of the keyboard, each scaled
    // by its alpha. The command's result; 0 without a link.
    virtual int WriteCustomColours(uint8_t group);

protected:
    void HandleEventCode(EventLink link, uint16_t code) override;
    std::string_view EventThreadExitLine() const override { return "MS 设备同步线程设定退出"; }
    void LightingDisplayChanged() override;

private:
    // The number of macros in the macro list file.
    size_t macroCount() const;
    // Marks the key buttons of a layer after key keyNumber was selected, then shows its assignment.
    void markSelectedKey(KeyLayer layer, const std::vector<KeyEntry>& keys, int keyNumber);
    void clearKeyMarks();
    // A device key position pressed or released on the direct link, for the reactive lighting.
    void handleKeyPosition(size_t position, bool pressed);
    void handleProfileEvent(uint16_t code);
    // The profile's light and system values as the settings block carries them.
    ProfileSettingsValues settingsValues() const;

    KeyTable keyTable_;
    KeyTable secondKeyTable_;
    LedTable ledTable_;
    // Rebuilt on the user-interface thread, looked up by the direct link's event thread.
    mutable std::mutex mapsMutex_;
    KeyIndexMaps maps_;

    ProfileSettingsBlock settingsBlock_;
    // The light mode code of the last block read, for a mode number the mode list has no code for.
    uint8_t lastReadModeCode_ = 0;
    std::atomic<uint8_t> activeOnboardProfile_{0};
    std::atomic<uint8_t> eventValue_{0};
    SystemStages systemSettings_;

    std::vector<KeyEntry> keys_;
    std::vector<KeyEntry> secondKeys_;
    CKeyboardProfiledata document_;
    std::string profileId_;

    LightModeList lightModes_;
    std::vector<std::string> lightEffectNames_;
    std::vector<std::string> macroNames_;
    bool macroListUnreadable_ = false;  // the macro list file exists but could not be read

    // Set by an event thread on 0x0402, taken by the next SyncOnDeviceEvent.
    std::atomic<bool> profileReloadPending_{false};
    std::unique_ptr<KeyboardLightingEngine> engine_;
};

}  // namespace norvane

/*
 * Drives one keyboard through its command channel and keeps a profile document, the page and a
 * lighting engine in step with it. ReadDeviceTables reads the key and LED tables and rebuilds the
 * key index maps under mapsMutex_, which handleKeyPosition reads when key events arrive.
 * ReadSettings maps the keyboard's settings block into the light settings mirror, the document and
 * the engine, and saves the profile when they changed. Every write (keys, second layer, settings)
 * runs inside a BeginConfig/EndConfig session. SyncOnConnect reads tables, profile and settings in
 * that order before the light thread starts, and AttachPage loads the profile before any
 * synchronisation can save it.
 */
#include "models/movantis_keyboard_device.h"

#include "device/command_builders.h"
#include "device/command_results.h"
#include "device/macro_image.h"
#include "device/status_record.h"
#include "editors/macro_event.h"
#include "editors/macro_store.h"
#include "models/key_marks.h"
#include "models/key_table_image.h"
#include "models/lighting/led_frame_images.h"
#include "models/light_library.h"
#include "platform/debug_log.h"
#include "profiles/json_file.h"

#include <algorithm>

namespace norvane {
namespace {

// Both of these ask for a synchronisation after kSyncDelayMs; the reload event also makes the next
// synchronisation reload the profile first.
constexpr uint16_t kSyncRequestEvent = 0x0401;
constexpr uint16_t kProfileReloadEvent = 0x0402;
// A key event carries the key position as an offset: 0x0503 is position 3 pressed, 0x0603 position
// 3 released; kKeyEventsEnd bounds the released range.
constexpr uint16_t kKeyPressedEvents = 0x0500;
constexpr uint16_t kKeyReleasedEvents = 0x0600;
constexpr uint16_t kKeyEventsEnd = 0x0700;
// Compared against the high byte of an event code in handleProfileEvent.
constexpr uint8_t kProfileSwitchedEvent = 0x10;
constexpr uint8_t kProfileSwitchedWithValueEvent = 0x11;
constexpr uint32_t kSyncDelayMs = 50;

// On this page type ShowFunctionPage disables the Fn key's button.
constexpr int kSecondLayerPageType = 2;
// The keyboard's entry in the light library's per-variant lists.
constexpr Json::ArrayIndex kKeyboardVariant = 0;

// A default profile that can stand in for the user's: one with a keyboard section.
bool hasKeyboardSection(const Json::Value& file)
{
    // A file that could not be read as an object is rejected here.
    if (!file.isObject()) return false;
    const Json::Value& devices = file["Device"];
    // The keyboard's section is the first entry of the Device array, so it must exist and be an
    // object.
    return devices.isArray() && !devices.empty() && devices[0].isObject();
}

}  // namespace

CMovantisKeyboardDevice::CMovantisKeyboardDevice(HidBackend& backend, DeviceFolders folders)
    : CMovantisUSBDevice(backend, std::move(folders), kEventThreadStopLimitMs)
{
    // SetTypeIndex sets this to 0 again after the base class has changed the type index.
    document_.setDeviceIndex(0);
}

CMovantisKeyboardDevice::~CMovantisKeyboardDevice()
{
    // The event threads reach engine_ through handleKeyPosition, so they are stopped before the
    // engine is released.
    StopEventThreads();
    engine_.reset();
}

void CMovantisKeyboardDevice::SetLightingEngine(std::unique_ptr<KeyboardLightingEngine> engine)
{
    engine_ = std::move(engine);
}

void CMovantisKeyboardDevice::SetKeyList(std::vector<KeyEntry> keys)
{
    // The document receives keys_ after the move, not the moved-from argument.
    keys_ = std::move(keys);
    document_.setKeyList(keys_);
}

bool CMovantisKeyboardDevice::SetKeyAssignment(size_t keyNumber, KeyCode assignment)
{
    // An out-of-range key number changes nothing and reports false.
    if (keyNumber >= keys_.size()) return false;
    keys_[keyNumber].assignment = assignment;
    // The whole list is handed to the document again so that the changed assignment is saved with
    // the others.
    document_.setKeyList(keys_);
    return true;
}

void CMovantisKeyboardDevice::SetSystemSettings(const SystemStages& stages)
{
    systemSettings_ = stages;
    document_.setSystemStages(stages);
}

void CMovantisKeyboardDevice::ReadDeviceTables()
{
    CommandChannel& channel = commandChannel();
    if (!channel.opened()) return;

    // Every early return below ends the session with EndConfig before leaving.
    BeginConfig(channel);
    DeviceInfoBlock info;
    if (ReadDeviceInfo(channel, info) != kCommandOk) {
        EndConfig(channel);
        return;
    }
    deviceInfoMirror() = info;
    // Closing the configuration session also when the table size is refused: a keyboard left in
    // it would wait for a configuration that never comes.
    if (channel.setTableSize(info.keyCount() * KeyTable::kBytesPerKey) != 1) {
        EndConfig(channel);
        return;
    }
    KeyTable keys;
    LedTable leds;
    // The maps are rebuilt only when both tables were read; a failed read keeps the previous
    // tables and maps.
    const bool read = ReadKeyTable(channel, keys) == kCommandOk && ReadLedTable(channel, leds) == kCommandOk;
    EndConfig(channel);
    if (!read) return;

    // Reactive lighting is reset before the tables change, so no effect keeps running on key
    // numbers of the old maps.
    if (engine_) engine_->clearReactiveState();
    keyTable_ = keys;
    // The second layer is never read back; positions no key number covers keep the first
    // layer's codes.
    secondKeyTable_ = keys;
    ledTable_ = leds;
    const KeyIndexMaps maps = buildKeyIndexMaps(keys, leds, info.keyCount());
    // handleKeyPosition reads maps_ under this lock from the event path.
    std::lock_guard lock(mapsMutex_);
    maps_ = maps;
}

void CMovantisKeyboardDevice::ReadSettings()
{
    CommandChannel& channel = commandChannel();
    if (!channel.opened()) return;

    uint8_t activeProfile = 0;
    ProfileSettingsBlock block;
    using Block = ProfileSettingsBlock;
    auto& bytes = block.bytes;
    // Values the keyboard cannot have make the read a failed one: a profile beyond its profiles
    // would have the block read from elsewhere, a group beyond the addresses its colours elsewhere.
    if (ReadSettingsBlock(channel, std::span(&activeProfile, 1), kActiveProfileAddress) != kCommandOk) return;
    // kMaxOnboardProfiles bounds the index used to build the profile's settings address.
    if (activeProfile >= kMaxOnboardProfiles) {
        debugLogf("settings: active profile %u is none of the keyboard's, read failed", unsigned{activeProfile});
        return;
    }
    if (ReadSettingsBlock(channel, block.bytes, profileSettingsAddress(activeProfile)) != kCommandOk) return;
    if (bytes[Block::kCustomGroup] >= kMaxCustomColourGroups) {
        debugLogf("settings: custom colour group %u is none of the keyboard's, read failed", unsigned{bytes[Block::kCustomGroup]});
        return;
    }
    // The active profile is stored only after both the profile index and the custom group passed
    // their checks.
    activeOnboardProfile_.store(activeProfile);

    const uint8_t modeCode = bytes[Block::kLightMode];
    // Kept for settingsValues, which writes it back for a mode the list has no code for.
    lastReadModeCode_ = modeCode;
    const std::optional<uint8_t> modeNumber = modeNumberOfCode(lightModes_, modeCode);
    // Without a matching list entry the byte keeps the raw code the keyboard reported.
    if (modeNumber) bytes[Block::kLightMode] = *modeNumber;
    // Cleared before the block is kept, so fillProfileSettingsBlock starts from a zero there.
    bytes[Block::kAlwaysZero] = 0;
    settingsBlock_ = block;

    LightInfo light = LightSettings();
    const uint8_t previousMode = light.selectItem;
    // A software-driven mode is written as 0xFE: the mode selected here stays selected.
    if (modeNumber || modeCode != Block::kSoftwareLightModeCode) light.selectItem = bytes[Block::kLightMode];
    light.light = bytes[Block::kBrightness];
    const uint8_t invertedSpeed = bytes[Block::kInvertedSpeed];
    // The stored byte counts down: a byte of 1 gives kMaxSpeed - 1, and a byte above kMaxSpeed
    // gives speed 0.
    light.speed = invertedSpeed <= Block::kMaxSpeed ? static_cast<uint8_t>(Block::kMaxSpeed - invertedSpeed) : 0;
    light.fx = bytes[Block::kEffectVariant];
    light.multiColor = bytes[Block::kMultiColour];
    light.red = bytes[Block::kRed];
    light.green = bytes[Block::kGreen];
    light.blue = bytes[Block::kBlue];
    light.zzccLedMode = bytes[Block::kAlternateLedMode];
    light.customGroup = bytes[Block::kCustomGroup];
    setLightSettingsMirror(light);
    // A new mode, or the custom colour mode whose colours may have changed, is prepared afresh;
    // otherwise the engine only applies the new values.
    if (engine_ && (light.selectItem != previousMode || light.selectItem == kCustomColourMode)) {
        engine_->prepareMode(light.selectItem);
    } else if (engine_) {
        engine_->applyLightSettings();
    }

    systemSettings_.key6Flag = bytes[Block::kKey6Flag];
    systemSettings_.winFlag = bytes[Block::kWinFlag];
    systemSettings_.wFlag = bytes[Block::kWFlag];
    // Every synchronisation reads the settings: a file that already holds them is not written
    // again (the custom mode may have brought new colours, so it is always saved).
    const bool changed = document_.lightInfo() != light || document_.systemStages() != systemSettings_ ||
                         light.selectItem == kCustomColourMode;
    document_.setLightInfo(light);
    document_.setSystemStages(systemSettings_);
    if (changed) SaveProfile();
}

void CMovantisKeyboardDevice::AttachPage(DevicePage& page)
{
    CMovantisUSBDevice::AttachPage(page);
    // Without a device folder name no profile list is opened and nothing is loaded.
    if (DeviceFolderName().empty()) return;
    SetProfilePath(page.openProfileList(DataFolder(), DefaultProfilePath(), DeviceKind::Keyboard));
    // The document holds the profile from now on: a settings read that came before the first
    // synchronisation would otherwise save a document without keys over the profile file.
    LoadProfile();
    LoadLibraries();
}

void CMovantisKeyboardDevice::ApplyLightSettings()
{
    if (engine_) engine_->applyLightSettings();
}

void CMovantisKeyboardDevice::SyncOnConnect()
{
    // Tables first, so the key index maps exist; the settings read then puts the keyboard's light
    // values over those of the profile.
    ReadDeviceTables();
    LoadProfile();
    ReadSettings();
    RefreshPage();
    // The light thread starts only after the maps, profile and settings are in place.
    if (engine_) engine_->startLightThread();
}

void CMovantisKeyboardDevice::SyncOnDeviceEvent()
{
    // exchange clears the flag as it reads it, so each reload request reloads the profile once.
    if (profileReloadPending_.exchange(false)) {
        if (DevicePage* page = Page()) SetProfilePath(page->reloadCurrentProfile());
        LoadProfile();
        // The reloaded profile replaces the keys, so marks of the old selection are removed.
        clearKeyMarks();
    }
    ReadSettings();
    RefreshPage();
}

void CMovantisKeyboardDevice::RefreshStatus()
{
    CommandChannel& channel = commandChannel();
    // Status is read only while a receiver link answers.
    if (!channel.opened() || !QueryReceiverLink(channel)) return;
    StatusRecord record;
    if (readStatusRecord(channel, record) != kCommandOk) return;
    if (DevicePage* page = Page()) {
        page->showPowerStatus(record);
        page->sendPageValue(record.pageValue());
    }
}

bool CMovantisKeyboardDevice::IsReceiverLinkUp()
{
    CommandChannel& channel = commandChannel();
    return channel.opened() && channel.usesReceiver() && QueryReceiverLink(channel);
}

int CMovantisKeyboardDevice::LoadProfile()
{
    LoadProfileFile();
    // Returns 0 without a profile id or path, and 1 once the document has been loaded.
    if (profileId_.empty() || document_.profilePath().empty()) return 0;
    document_.load(document_.profilePath());
    keys_ = document_.keyList();
    // The document now decides the light settings, keys and system settings, and the engine is
    // told at once.
    setLightSettingsMirror(document_.lightInfo());
    ApplyLightSettings();
    systemSettings_ = document_.systemStages();
    return 1;
}

void CMovantisKeyboardDevice::RefreshPage()
{
    // Libraries are reloaded on every refresh so macro names and the mode list shown are current.
    LoadLibraries();
    DevicePage* page = Page();
    if (page == nullptr) return;
    page->rebuildKeyPage(keys_, secondKeys_);
    page->showSettings(DevicePageSettings{LightSettings(), GetColourRecord(), systemSettings_, document_.audioLightInfo()});
}

void CMovantisKeyboardDevice::RepairMacroAssignments()
{
    LoadLibraries();
    // A macro list that could not be read lists no macros although the keys' macros may all be
    // there: their assignments stay until the list can be read again.
    if (macroListUnreadable_) return;
    const size_t macros = macroNames_.size();
    bool repaired = false;
    for (KeyEntry& key : keys_) {
        // A macro number at or past the macro count points to no macro: with 3 macros, code1 3
        // falls back to the key's default.
        if (isMacroAssignment(key.assignment) && key.assignment.code1 >= macros) {
            key.assignment = key.defaultAssignment;
            repaired = true;
        }
    }
    // The document and page are touched only when an assignment was reset.
    if (!repaired) return;
    document_.setKeyList(keys_);
    if (DevicePage* page = Page()) page->rebuildKeyPage(keys_, secondKeys_);
}

void CMovantisKeyboardDevice::RestoreDefaults()
{
    // Without a usable default profile there is nothing to restore, and loading it would leave
    // the document without a section, which the next save would write over the user's profile.
    const std::string defaults = DefaultProfilePath();
    if (defaults.empty() || !hasKeyboardSection(readjsonFile(defaults))) return;

    // Sets the document's paths first, so the save after the load writes the defaults to the
    // user's profile path.
    LoadProfileFile();
    document_.load(defaults);
    keys_ = document_.keyList();
    systemSettings_ = document_.systemStages();
    setLightSettingsMirror(document_.lightInfo());
    ApplyLightSettings();
    SaveProfile();
    RefreshPage();
}

std::vector<uint8_t> CMovantisKeyboardDevice::CollectMacroList()
{
    // Builds the list from the current key assignments, the key index maps and the current macro
    // count.
    return collectMacroList(keys_, maps_, macroCount());
}

int CMovantisKeyboardDevice::WriteKeys(int profile, const std::vector<KeyEntry>& keys)
{
    CommandChannel& channel = commandChannel();
    // kCommandNoReply is returned without touching the keyboard when the channel is closed.
    if (!channel.opened()) return kCommandNoReply;

    DeviceInfoBlock info;
    // A failed info read keeps the previous mirror; the write goes ahead either way.
    if (ReadDeviceInfo(channel, info) == kCommandOk) deviceInfoMirror() = info;
    // The last table read is the base: only the entries the key list and maps reach are replaced.
    const KeyTable table = firstLayerKeyTable(keyTable_, keys, maps_, macroCount());
    BeginConfig(channel);
    const int result = WriteKeyTable(channel, table, profile);
    EndConfig(channel);
    return result;
}

int CMovantisKeyboardDevice::WriteCurrentKeys(int profile)
{
    return WriteKeys(profile, keys_);
}

int CMovantisKeyboardDevice::WriteCurrentSecondKeys(int profile)
{
    return WriteSecondKeys(profile, secondKeys_);
}

int CMovantisKeyboardDevice::WriteSecondKeys(int profile, const std::vector<KeyEntry>& keys)
{
    CommandChannel& channel = commandChannel();
    if (!channel.opened()) return kCommandNoReply;

    DeviceInfoBlock info;
    if (ReadDeviceInfo(channel, info) == kCommandOk) deviceInfoMirror() = info;
    // The base is the copy of the first layer made in ReadDeviceTables, as the second layer is
    // never read back.
    const KeyTable table = secondLayerKeyTable(secondKeyTable_, keys, maps_);
    BeginConfig(channel);
    const int result = WriteSecondKeyTable(channel, table, profile);
    EndConfig(channel);
    return result;
}

int CMovantisKeyboardDevice::WriteMacros(const std::vector<uint8_t>& macros)
{
    CommandChannel& channel = commandChannel();
    // Returns 0 for an empty list or a closed channel, before the macro store is opened.
    if (macros.empty() || !channel.opened()) return 0;

    MacroStore store(DataFolder());
    const std::vector<MacroEntry>& entries = store.loadList();
    MacroImageList image;
    for (uint8_t macro : macros) {
        // A macro number past the stored list still takes its place as an empty event list, so the
        // image keeps one entry per listed macro.
        image.push_back(macro < entries.size() ? macroImageEvents(store.loadEvents(macro))
                                               : std::vector<MacroImageEvent>());
    }
    return sendMacroImage(channel, DeviceInfo(), image);
}

int CMovantisKeyboardDevice::WriteSettings(int profile, int activeProfile)
{
    CommandChannel& channel = commandChannel();
    if (!channel.opened()) return kCommandNoReply;

    // Starts from the block last read, so bytes the values do not set keep the keyboard's content.
    ProfileSettingsBlock block = fillProfileSettingsBlock(settingsBlock_, settingsValues());
    // The active profile byte is set apart from the values, while the block goes to the address of
    // `profile`.
    block.bytes[ProfileSettingsBlock::kActiveProfile] = static_cast<uint8_t>(activeProfile);
    BeginConfig(channel);
    const int result =
        WriteSettingsBlock(channel, block.bytes, profileSettingsAddress(static_cast<uint8_t>(profile)));
    EndConfig(channel);
    return result;
}

void CMovantisKeyboardDevice::LoadLibraries()
{
    const std::string folder = DataFolder();
    if (!folder.empty()) {
        MacroStore store(folder);
        // The names are rebuilt from scratch each time, so removed macros disappear from the list.
        macroNames_.clear();
        for (const MacroEntry& entry : store.loadList()) macroNames_.push_back(entry.name);
        macroListUnreadable_ = store.listUnreadable();

        // loadLightConfig returns a reference, so the pointer lets the fallback replace the user's
        // library.
        const Json::Value* library = &document_.loadLightConfig(folder + LightLibraryName() + ".config");
        // Until the user has a library of their own, the example shipped beside the program serves.
        if (library->isNull() && !DefaultDataFolder().empty()) {
            library = &document_.loadLightConfig(DefaultDataFolder() + LightLibraryName() + ".config");
        }
        // Names and modes are replaced only when their readers return a value; otherwise the
        // previous lists stay.
        if (auto names = readLightEffectNames(*library, kKeyboardVariant)) lightEffectNames_ = std::move(*names);
    }
    if (const std::string defaults = DefaultDataFolder(); !defaults.empty()) {
        if (auto modes = readLightModeList(readjsonFile(defaults + "default_light.json"), kKeyboardVariant)) {
            lightModes_ = std::move(*modes);
        }
    }
    if (DevicePage* page = Page()) {
        page->showMacroNames(macroNames_);
        page->showLightModeList(lightModes_);
    }
}

void CMovantisKeyboardDevice::ShowFunctionPage(int pageType)
{
    CMovantisUSBDevice::ShowFunctionPage(pageType);
    DevicePage* page = Page();
    const std::optional<size_t> fnKey = KeyButtonControl(kFnKeyNumber);
    if (page == nullptr || !fnKey) return;
    // The Fn key can be assigned on the key page but not on the second layer page.
    if (pageType == kKeyPageType) page->setKeyButtonEnabled(*fnKey, true);
    if (pageType == kSecondLayerPageType) page->setKeyButtonEnabled(*fnKey, false);
}

void CMovantisKeyboardDevice::LoadProfileFile()
{
    document_.setDefaultProfilePath(DefaultProfilePath());
    const std::string folder = DataFolder();
    if (folder.empty()) return;
    // Without a profile id the document keeps the profile path it had.
    if (!profileId_.empty()) document_.setProfilePath(folder + profileId_ + ".Json");
    document_.setLightConfigPath(folder + LightLibraryName() + ".config");
}

std::string CMovantisKeyboardDevice::ProfilePath() const
{
    return document_.profilePath();
}

void CMovantisKeyboardDevice::SaveProfile()
{
    // Without a profile path nothing is written.
    if (!document_.profilePath().empty()) document_.save();
}

void CMovantisKeyboardDevice::SetTypeIndex(int index)
{
    CMovantisUSBDevice::SetTypeIndex(index);
    document_.setDeviceIndex(0);
}

void CMovantisKeyboardDevice::SetLightSettings(const LightInfo& settings)
{
    CMovantisUSBDevice::SetLightSettings(settings);
    document_.setLightInfo(settings);
}

void CMovantisKeyboardDevice::SelectKey(int keyNumber)
{
    CMovantisUSBDevice::SelectKey(keyNumber);
    markSelectedKey(KeyLayer::First, keys_, keyNumber);
}

void CMovantisKeyboardDevice::SelectSecondLayerKey(int keyNumber)
{
    CMovantisUSBDevice::SelectSecondLayerKey(keyNumber);
    markSelectedKey(KeyLayer::Second, secondKeys_, keyNumber);
}

void CMovantisKeyboardDevice::RenderFrame()
{
    // Frames are rendered only while the host drives the lighting.
    if (HostLighting()) CMovantisUSBDevice::RenderFrame();
}

void CMovantisKeyboardDevice::FeedAudioLevels(std::span<const int32_t> values)
{
    if (engine_) engine_->feedAudioLevels(values);
}

void CMovantisKeyboardDevice::FeedAudioBands(std::span<const int32_t> values)
{
    if (engine_) engine_->feedAudioBands(values);
}

void CMovantisKeyboardDevice::FeedOutsideKeyColours(std::span<const lighting::Rgb> colours)
{
    if (engine_) engine_->feedOutsideKeyColours(colours);
}

int CMovantisKeyboardDevice::WriteCustomColours(uint8_t group)
{
    CommandChannel& channel = commandChannel();
    if (!channel.opened()) return kCommandNoReply;
    std::vector<lighting::Rgb> colours;
    for (const LightColor& colour : document_.customLightMode(group, keyNumberCount)) {
        // Each channel is scaled by the colour's alpha before it goes into the image, as the
        // keyboard gets no separate alpha.
        colours.push_back({scaleByAlpha(colour.red, colour.alpha), scaleByAlpha(colour.green, colour.alpha),
                           scaleByAlpha(colour.blue, colour.alpha)});
    }
    // The key index maps place every key's colour at its LED in an image sized for the keyboard's
    // key count.
    const LedColourImage image = lighting::customColourImageOf(colours, maps_, DeviceInfo().keyCount());
    return norvane::WriteCustomColours(channel, std::span(image.data(), image.size()), group);
}

void CMovantisKeyboardDevice::LightingDisplayChanged()
{
    if (engine_) engine_->displayChanged();
}

void CMovantisKeyboardDevice::HandleEventCode(EventLink link, uint16_t code)
{
    debugLog("接收到自动添加设备的同步信息要求  TEST");
    // These events only arm the device event timer; the synchronisation itself runs when it fires.
    if (code == kSyncRequestEvent || code == kProfileReloadEvent) {
        if (code == kProfileReloadEvent) profileReloadPending_.store(true);
        debugLog("接收到自动添加设备的同步信息要求");
        ArmTimer(kDeviceEventTimer, kSyncDelayMs);
    } else if (code >= kKeyPressedEvents && code < kKeyEventsEnd) {
        // Reactive lighting follows the key reports of the direct link only.
        if (link == EventLink::Direct) {
            // Codes 0x0500 to 0x05FF are presses and 0x0600 to 0x06FF releases; the matching base
            // is taken off to leave the position.
            const bool pressed = code < kKeyReleasedEvents;
            handleKeyPosition(code - (pressed ? kKeyPressedEvents : kKeyReleasedEvents), pressed);
        }
    } else if (code > kProfileReloadEvent) {
        // Every other code above the reload event goes here, including those at or past
        // kKeyEventsEnd; handleProfileEvent ignores all but the profile switches.
        handleProfileEvent(code);
    }
}

size_t CMovantisKeyboardDevice::macroCount() const
{
    const std::string folder = DataFolder();
    // With no data folder there is no store and the count is 0; otherwise the list is loaded from
    // disk on each call.
    if (folder.empty()) return 0;
    MacroStore store(folder);
    return store.loadList().size();
}

void CMovantisKeyboardDevice::markSelectedKey(KeyLayer layer, const std::vector<KeyEntry>& keys, int keyNumber)
{
    DevicePage* page = Page();
    if (page == nullptr) return;
    // The editor panel is shown even when the key number is outside the list.
    page->showKeyEditorPanel();
    if (keyNumber < 0 || static_cast<size_t>(keyNumber) >= keys.size()) return;

    const size_t selected = static_cast<size_t>(keyNumber);
    for (size_t key = 0; key < KeyButtonCount(); ++key) {
        const std::optional<size_t> control = KeyButtonControl(key);
        if (!control) continue;
        // Keys past the list count as unchanged, so their buttons still get the selection mark
        // cleared.
        const bool changed = key < keys.size() && isChangedKey(keys[key]);
        // The button's present marks are combined with the selection and change flags, not
        // replaced outright.
        page->setKeyButtonMarks(*control, keyMarksAfterSelection(page->keyButtonMarks(*control), key == selected, changed));
    }
    page->showKeyAssignment(layer, keys[selected]);
}

void CMovantisKeyboardDevice::clearKeyMarks()
{
    DevicePage* page = Page();
    if (page == nullptr) return;
    for (size_t key = 0; key < KeyButtonCount(); ++key) {
        if (const std::optional<size_t> control = KeyButtonControl(key)) page->setKeyButtonMarks(*control, kUnmarkedKey);
    }
}

void CMovantisKeyboardDevice::handleKeyPosition(size_t position, bool pressed)
{
    std::optional<size_t> keyNumber;
    {
        std::lock_guard lock(mapsMutex_);
        // Only the lookup holds the lock; the engine is called after it is released.
        keyNumber = maps_.keyNumberAt(position);
    }
    // A position that no key number covers is ignored.
    if (keyNumber && engine_) engine_->reactiveInput(*keyNumber, pressed);
}

void CMovantisKeyboardDevice::handleProfileEvent(uint16_t code)
{
    // The high byte is the event, the low nibble the profile and bits 4 to 7 the value: 0x1123 is
    // event 0x11, profile 3, value 2.
    const uint8_t event = static_cast<uint8_t>(code >> 8);
    if (!commandChannel().opened() || (event != kProfileSwitchedEvent && event != kProfileSwitchedWithValueEvent)) {
        return;
    }
    activeOnboardProfile_.store(code & 0x0F);
    // Only the switch with a value carries one; a plain switch leaves eventValue_ as it was.
    if (event == kProfileSwitchedWithValueEvent) eventValue_.store((code >> 4) & 0x0F);
    // The page belongs to the user-interface thread: it is refreshed there.
    ArmTimer(kPageRefreshTimer, 0);
}

ProfileSettingsValues CMovantisKeyboardDevice::settingsValues() const
{
    const LightInfo& light = LightSettings();
    ProfileSettingsValues values;
    values.selectItem = light.selectItem;
    // A mode the list has no code for keeps the code the keyboard reported.
    values.modeCode = codeOfModeNumber(lightModes_, light.selectItem).value_or(lastReadModeCode_);
    values.light = light.light;
    values.speed = light.speed;
    values.fx = light.fx;
    values.multiColor = light.multiColor;
    values.red = light.red;
    values.green = light.green;
    values.blue = light.blue;
    values.zzccLedMode = light.zzccLedMode;
    values.customGroup = light.customGroup;
    values.wFlag = static_cast<uint8_t>(systemSettings_.wFlag);
    values.key6Flag = static_cast<uint8_t>(systemSettings_.key6Flag);
    values.winFlag = static_cast<uint8_t>(systemSettings_.winFlag);
    // The polling rate is written from the system settings, although ReadSettings does not read it
    // back from the block.
    values.pollingRate = static_cast<uint8_t>(systemSettings_.pollingRate);
    return values;
}

}  // namespace norvane

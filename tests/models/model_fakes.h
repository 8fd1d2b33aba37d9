/*
 * Test doubles for the model tests. TemporaryFolder is a scratch folder that deletes itself.
 * FakePage stores every call into public fields, which a test can preset, such as controls,
 * hiddenLights or profileId, and inspect afterwards. FakeListEntry logs armed timers under a mutex
 * and lets a test block until a given timer arrives. FakeLightingEngine counts calls into a Calls
 * record and a mutex that the caller owns.
 */
#pragma once

#include "models/device_list_entry.h"
#include "models/device_page.h"
#include "models/keyboard_lighting_engine.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace norvane::test {

// A fresh folder under the temporary directory, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp replaces the trailing XXXXXX in place with unique characters and creates the
        // folder, so the pattern must be a writable buffer, which pattern.data() is since C++17.
        std::string pattern = (std::filesystem::temp_directory_path() / "norvane-models-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    // remove_all deletes the folder and everything below it; copying is deleted so two objects
    // never remove the same folder.
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The folder with a trailing "/".
    std::string path() const { return path_ + "/"; }

private:
    std::string path_;
};

// Records what the device object shows; key buttons and light controls are the controls listed.
class FakePage : public DevicePage {
public:
    std::vector<KeyButtonControl> controls;
    // These maps are keyed by the index of a control in controls; only setLightColour writes
    // colours, so a control that was never painted has no entry.
    std::map<size_t, LightControlColour> colours;
    // Set an entry to true to make isLightControlVisible report that control as hidden.
    std::map<size_t, bool> hiddenLights;
    std::map<size_t, KeyButtonMarks> marks;
    std::map<size_t, bool> enabled;
    std::vector<std::string> tabs;  // "function n" / "key n" in call order
    int keyEditorPanelShown = 0;
    std::vector<std::pair<KeyLayer, KeyEntry>> shownAssignments;
    int keyPageRebuilds = 0;
    std::vector<std::string> macroNames;
    LightModeList lightModes;
    // settings and statuses keep every call in order, unlike the single-value fields that keep
    // only the last thing shown.
    std::vector<DevicePageSettings> settings;
    ColourRecord colourRecord;
    // Returned by both openProfileList and reloadCurrentProfile, so a test chooses the profile id
    // the model receives either way.
    std::string profileId = "test_profile";
    std::string openedDataFolder;
    int profileReloads = 0;
    bool hasStatus = false;
    std::vector<StatusRecord> statuses;
    std::vector<uint8_t> pageValues;

    // One "DeviceKeyButton" per key number below count, each with its light control.
    static FakePage withKeyButtons(size_t count)
    {
        FakePage page;
        for (size_t key = 0; key < count; ++key) {
            // Control i is named key_i with light light_i, so its index in controls equals its key
            // and LED number.
            page.controls.push_back({"key_" + std::to_string(key), "light_" + std::to_string(key)});
        }
        return page;
    }

    std::vector<KeyButtonControl> keyButtonControls() override { return controls; }
    void setLightColour(size_t control, const LightControlColour& colour) override { colours[control] = colour; }
    // operator[] inserts false for an unset control, so every control reads as visible until a
    // test hides it.
    bool isLightControlVisible(size_t control) override { return !hiddenLights[control]; }
    // The model's handler, called by a test as the page would when visibility changed.
    std::function<void()> lightVisibilityChanged;
    // Only stored, never called here; a test invokes lightVisibilityChanged itself to play the
    // page's part.
    void setLightVisibilityHandler(std::function<void()> handler) override { lightVisibilityChanged = std::move(handler); }
    // Reading marks of an unset control default-inserts and returns empty marks.
    KeyButtonMarks keyButtonMarks(size_t control) override { return marks[control]; }
    void setKeyButtonMarks(size_t control, const KeyButtonMarks& value) override { marks[control] = value; }
    void setKeyButtonEnabled(size_t control, bool value) override { enabled[control] = value; }
    void selectFunctionTab(int tab) override { tabs.push_back("function " + std::to_string(tab)); }
    void selectKeyFunctionTab(int tab) override { tabs.push_back("key " + std::to_string(tab)); }
    void showKeyEditorPanel() override { ++keyEditorPanelShown; }
    void showKeyAssignment(KeyLayer layer, const KeyEntry& key) override { shownAssignments.emplace_back(layer, key); }
    void rebuildKeyPage(const std::vector<KeyEntry>&, const std::vector<KeyEntry>&) override { ++keyPageRebuilds; }
    void showMacroNames(const std::vector<std::string>& names) override { macroNames = names; }
    void showLightModeList(const LightModeList& modes) override { lightModes = modes; }
    void showSettings(const DevicePageSettings& shown) override { settings.push_back(shown); }
    void showColourRecord(const ColourRecord& record) override { colourRecord = record; }
    std::string openProfileList(const std::string& dataFolder, const std::string&, DeviceKind) override
    {
        // Only the data folder argument is recorded; the other two are ignored.
        openedDataFolder = dataFolder;
        return profileId;
    }
    std::string reloadCurrentProfile() override
    {
        ++profileReloads;
        return profileId;
    }
    void setPowerDisplayHasStatus(bool value) override { hasStatus = value; }
    void showPowerStatus(const StatusRecord& record) override { statuses.push_back(record); }
    void sendPageValue(uint8_t value) override { pageValues.push_back(value); }
};

// Records the timers armed, from any thread, and lets a test wait for one.
class FakeListEntry : public DeviceListEntry {
public:
    void armTimer(int timerId, uint32_t delayMs) override
    {
        std::lock_guard lock(mutex_);
        armed_.emplace_back(timerId, delayMs);
        // notify_all wakes every waitForTimer call so it rescans the list with the new arming
        // included.
        changed_.notify_all();
    }

    // The delay of the first arming of the timer within the time limit; -1 when none came.
    long waitForTimer(int timerId, std::chrono::milliseconds limit = std::chrono::seconds(2))
    {
        std::unique_lock lock(mutex_);
        long delay = -1;
        // The predicate scans the whole list, so an arming made before the wait began also counts;
        // on timeout wait_for gives up and delay stays -1.
        changed_.wait_for(lock, limit, [&] {
            for (const auto& [id, ms] : armed_) {
                if (id == timerId) {
                    delay = static_cast<long>(ms);
                    return true;
                }
            }
            return false;
        });
        return delay;
    }

    // The delays of every arming of the timer so far, in order.
    std::vector<uint32_t> delays(int timerId)
    {
        std::lock_guard lock(mutex_);
        std::vector<uint32_t> result;
        for (const auto& [id, ms] : armed_) {
            if (id == timerId) result.push_back(ms);
        }
        return result;
    }

    // Drops the recorded armings so later waitForTimer and delays calls see only new ones.
    void clear()
    {
        std::lock_guard lock(mutex_);
        armed_.clear();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<int, uint32_t>> armed_;
};

// Records how the keyboard drives its lighting engine; reactive input may come from any thread.
class FakeLightingEngine : public KeyboardLightingEngine {
public:
    // The test owns Calls, so the record stays readable after the model drops the engine; read it
    // while holding the same mutex passed to the constructor.
    struct Calls {
        int applied = 0;
        std::vector<uint8_t> preparedModes;
        int reactiveCleared = 0;
        int threadStarts = 0;
        std::vector<std::pair<size_t, bool>> reactiveKeys;
        int displayChanges = 0;
    };

    explicit FakeLightingEngine(Calls& calls, std::mutex& mutex) : calls_(calls), mutex_(mutex) {}

    void applyLightSettings() override { locked([](Calls& c) { ++c.applied; }); }
    void prepareMode(uint8_t mode) override { locked([mode](Calls& c) { c.preparedModes.push_back(mode); }); }
    void clearReactiveState() override { locked([](Calls& c) { ++c.reactiveCleared; }); }
    void reactiveInput(size_t keyNumber, bool pressed) override
    {
        locked([&](Calls& c) { c.reactiveKeys.emplace_back(keyNumber, pressed); });
    }
    void startLightThread() override { locked([](Calls& c) { ++c.threadStarts; }); }
    // Audio and outside colour input is accepted and discarded; nothing records it.
    void feedAudioLevels(std::span<const int32_t>) override {}
    void feedAudioBands(std::span<const int32_t>) override {}
    void feedOutsideKeyColours(std::span<const lighting::Rgb>) override {}
    void displayChanged() override { locked([](Calls& c) { ++c.displayChanges; }); }

private:
    template <typename Change>
    void locked(Change change)
    {
        std::lock_guard lock(mutex_);
        change(calls_);
    }

    Calls& calls_;
    std::mutex& mutex_;
};

}  // namespace norvane::test

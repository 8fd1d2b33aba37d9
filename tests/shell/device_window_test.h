#pragma once

#include "device/command_packet.h"
#include "device/linux/hidraw_connection.h"
#include "device/path_list_enumeration.h"
#include "models/keyboard_lighting_engine.h"
#include "models/movantis_keyboard_device.h"
#include "shell/device_scan.h"
#include "shell/hotplug_monitor_signalled.h"
#include "shell/main_wnd.h"
#include "shell/simulation.h"
#include "shell_test_support.h"
#include "sim/keyboard_interfaces.h"
#include "sim/rt_c350_descriptors.h"
#include "ui/skin_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace norvane::test {

// The folder of the built program: its skins and its DefaultData (the generated default profile).
inline std::string programFolder()
{
    return std::filesystem::path(NORVANE_PROGRAM).parent_path().string() + "/";
}

// The command codes of the requests that went to the keyboard over a link, oldest first.
inline std::vector<uint8_t> requestsOver(const sim::SimulatedKeyboard& keyboard, sim::Link link)
{
    std::vector<uint8_t> codes;
    for (const sim::TraceEntry& entry : keyboard.trace()) {
        if (entry.direction == sim::Direction::ToKeyboard && entry.link == link) codes.push_back(entry.bytes[3]);
    }
    return codes;
}

inline bool contains(const std::vector<uint8_t>& codes, CommandCode code)
{
    return std::find(codes.begin(), codes.end(), static_cast<uint8_t>(code)) != codes.end();
}

// What the keyboard learns when it connects: its tables (and the key maps built from them), the
// profile its list selects, and the settings block of its active onboard profile.
inline bool synchronisedOver(const CMovantisKeyboardDevice& device, const std::vector<uint8_t>& requests)
{
    return contains(requests, CommandCode::ReadDeviceInfo) && contains(requests, CommandCode::ReadKeyTable) &&
           contains(requests, CommandCode::ReadLedTable) && contains(requests, CommandCode::ReadSettingsBlock) &&
           device.KeyMaps().keyIndex[0] != kNoKeyPosition && !device.ProfilePath().empty();
}

// The key presses the keyboard hands to its lighting engine, for the reactive effects.
class RecordingLightingEngine : public KeyboardLightingEngine {
public:
    struct Input {
        size_t keyNumber;
        bool pressed;
    };
    void applyLightSettings() override {}
    void prepareMode(uint8_t) override {}
    void clearReactiveState() override {}
    void reactiveInput(size_t keyNumber, bool pressed) override
    {
        std::lock_guard lock(mutex_);
        inputs_.push_back({keyNumber, pressed});
    }
    void startLightThread() override {}
    void feedAudioLevels(std::span<const int32_t> values) override
    {
        std::lock_guard lock(mutex_);
        audioLevels_.emplace_back(values.begin(), values.end());
    }
    void feedAudioBands(std::span<const int32_t> values) override
    {
        std::lock_guard lock(mutex_);
        audioBands_.emplace_back(values.begin(), values.end());
    }
    void feedOutsideKeyColours(std::span<const lighting::Rgb>) override {}
    void displayChanged() override {}
    std::vector<Input> inputs() const
    {
        std::lock_guard lock(mutex_);
        return inputs_;
    }
    // The values of each feed, oldest first.
    std::vector<std::vector<int32_t>> audioLevels() const
    {
        std::lock_guard lock(mutex_);
        return audioLevels_;
    }
    std::vector<std::vector<int32_t>> audioBands() const
    {
        std::lock_guard lock(mutex_);
        return audioBands_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Input> inputs_;
    std::vector<std::vector<int32_t>> audioLevels_;
    std::vector<std::vector<int32_t>> audioBands_;
};

// The simulated keyboard beside a mouse of the maker (0x320F:0x50EF) that presents interface 1
// (event collection 3, command collection 4) and never answers: a second device kind. Both tell
// one hot-plug monitor of their changes. Thread-safe.
class KeyboardAndMouseBackend : public HidBackend {
public:
    static constexpr const char* kMouseCommandPath = "fake:/mouse/if1#vid_320f&pid_50ef&mi_01&col04";
    static constexpr const char* kMouseEventPath = "fake:/mouse/if1#vid_320f&pid_50ef&mi_01&col03";

    KeyboardAndMouseBackend()
    {
        keyboard_->setPlugObserver([monitor = monitor_](sim::Link link, bool plugged) {
            if (plugged) {
                monitor->nodesAdded();
                return;
            }
            for (const sim::InterfacePath& entry : sim::interfacePaths()) {
                if (entry.link == link) monitor->nodeRemoved(std::string(interfaceNodeOfPath(entry.path)));
            }
        });
    }
    ~KeyboardAndMouseBackend() override
    {
        keyboard_->setPlugObserver({});
        closeMouseSides();
    }

    sim::SimulatedKeyboard& keyboard() { return *keyboard_; }
    const std::shared_ptr<SignalledHotplugMonitor>& monitor() const { return monitor_; }

    void plugMouse(bool plugged)
    {
        {
            std::lock_guard lock(mutex_);
            mousePlugged_ = plugged;
            if (!plugged) closeMouseSides();
        }
        if (plugged) {
            monitor_->nodesAdded();
        } else {
            monitor_->nodeRemoved(std::string(interfaceNodeOfPath(kMouseCommandPath)));
        }
    }

    std::unique_ptr<HidEnumeration> beginEnumeration() override
    {
        std::vector<std::string> paths;
        std::unique_ptr<HidEnumeration> keyboardPaths = keyboard_->beginEnumeration();
        std::string path;
        for (uint32_t index = 0; keyboardPaths->pathAt(index, path) == HidEnumeration::Status::Ok; ++index) paths.push_back(path);
        std::lock_guard lock(mutex_);
        if (mousePlugged_) paths.insert(paths.end(), {kMouseEventPath, kMouseCommandPath});
        return std::make_unique<PathListEnumeration>(std::move(paths));
    }

    std::unique_ptr<HidConnection> open(const std::string& path, HidAccess access, HidOpenError& error) override
    {
        if (!isMousePath(path)) return keyboard_->open(path, access, error);
        std::lock_guard lock(mutex_);
        int pair[2];
        if (!mousePlugged_ || ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) {
            error = HidOpenError::NotFound;
            return nullptr;
        }
        mouseSides_.push_back(pair[1]);
        error = HidOpenError::None;
        return std::make_unique<HidrawConnection>(pair[0], HidAttributes{0x320F, 0x50EF, 0x0100}, sim::vendorInterfaceDescriptor(),
                                                  true);
    }

    bool probe(const std::string& path) override
    {
        if (!isMousePath(path)) return keyboard_->probe(path);
        std::lock_guard lock(mutex_);
        return mousePlugged_;
    }

private:
    static bool isMousePath(const std::string& path) { return path.starts_with("fake:/mouse/"); }
    // The device ends of the mouse's open interfaces: closing them is the mouse going away.
    void closeMouseSides()
    {
        for (int side : mouseSides_) ::close(side);
        mouseSides_.clear();
    }

    std::shared_ptr<sim::SimulatedKeyboard> keyboard_ = std::make_shared<sim::SimulatedKeyboard>();
    std::shared_ptr<SignalledHotplugMonitor> monitor_ = std::make_shared<SignalledHotplugMonitor>();
    std::mutex mutex_;
    bool mousePlugged_ = false;
    std::vector<int> mouseSides_;
};

// The real main window on the shipped skins, offscreen, over the devices a test gives it, with its
// data in a scratch folder.
class DeviceWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::SkinResources::instance().setFolder(QString::fromStdString(programFolder() + "skin"));
        ui::Window::setGlobalDpi(96);
    }
    void TearDown() override
    {
        window.reset();
        ui::Window::setGlobalDpi(96);
    }

    // The window over these devices, not created yet.
    void makeWindow(DeviceAccess access, bool trayAvailable = true)
    {
        access.folders = DeviceFolders{data.path() + "/", programFolder()};
        window = std::make_unique<CMainWnd>(
            LanguageSettings(programFolder() + "DefaultData/Language.config", SettingsFile(settings.file("settings.json"))),
            CMainWnd::Desktop{[] { return QRect(0, 0, 1366, 768); }, [trayAvailable] { return trayAvailable; }, captureStarter},
            std::move(access));
    }

    // Opens the window and waits for the end of its device scan's first pass, which shows it.
    void openWindow(DeviceAccess access)
    {
        makeWindow(std::move(access));
        ASSERT_TRUE(window->create().ok());
        // A generous bound: a shared, busy machine may take seconds to start the scan's thread.
        ASSERT_TRUE(processEventsUntil([&] { return window->isVisible(); }, 15000));
    }

    CMovantisKeyboardDevice* keyboardDevice() const
    {
        const std::vector<CMovantisUSBDevice*> keyboards = window->deviceList().devicesOfKind(DeviceKind::Keyboard);
        return keyboards.empty() ? nullptr : dynamic_cast<CMovantisKeyboardDevice*>(keyboards.front());
    }
    CMovantisUSBDevice* mouseDevice() const
    {
        const std::vector<CMovantisUSBDevice*> mice = window->deviceList().devicesOfKind(DeviceKind::Mouse);
        return mice.empty() ? nullptr : mice.front();
    }
    int connectedItems() const { return window->deviceList().selector().connectedItems().count; }
    bool noDeviceNoticeShown() const { return window->findControl(QStringLiteral("No_device_Link"))->isVisible(); }

    ScratchFolder data;
    ScratchFolder settings;
    // How the window starts the music light's capture program.
    AudioCaptureLink::ProgramStarter captureStarter = captureProgramStandIn();
    std::unique_ptr<CMainWnd> window;
};

}  // namespace norvane::test

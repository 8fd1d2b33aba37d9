#pragma once

#include "model_fakes.h"
#include "models/device_type_tables.h"
#include "models/movantis_keyboard_device.h"
#include "profiles/json_file.h"
#include "sim/keyboard_interfaces.h"
#include "sim/simulated_keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace norvane::test {

// Mode number n of the test mode list has the device code 0x10 + n (0 for mode 0), so that the
// codes differ from the mode numbers.
constexpr uint8_t testModeCode(uint8_t mode)
{
    return mode == 0 ? 0 : static_cast<uint8_t>(0x10 + mode);
}
inline constexpr uint8_t kTestModeCount = 31;

// A keyboard device object set up as the main window sets it up, over the simulated keyboard with
// cable and receiver plugged in, with its files in temporary folders: the data root, and a program
// folder holding the generated default profile and a mode list of its own.
class KeyboardDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string defaults = program.path() + "DefaultData/";
        std::filesystem::create_directories(defaults);
        std::filesystem::copy_file(std::string(NORVANE_DEFAULT_DATA_DIR) + "/keyboard.Json", defaults + "keyboard.Json");
        Json::Value modes(Json::arrayValue);
        for (uint8_t mode = 0; mode < kTestModeCount; ++mode) {
            Json::Value entry;
            entry["LightName"] = "mode_" + std::to_string(mode);
            entry["visible"] = mode != 0;
            entry["value"] = testModeCode(mode);
            modes.append(entry);
        }
        Json::Value file;
        file["DefaultLightName"].append(modes);
        writejsonFile(defaults + "default_light.json", file);

        keyboard.plug(sim::Link::Wired);
        keyboard.plug(sim::Link::Receiver);
        createDevice();
    }

    void createDevice()
    {
        const DeviceTypeEntry& type = kDeviceTypeTable[1];
        const DevicePageEntry& pageEntry = kDevicePageTable[1];
        device.reset();
        device = std::make_unique<CMovantisKeyboardDevice>(keyboard, DeviceFolders{data.path(), program.path()});
        device->SetPageXmlPath(std::string(pageEntry.pageXml));
        device->SetKeyButtonCount(static_cast<size_t>(pageEntry.keyButtonCount));
        device->SetLedCount(static_cast<size_t>(pageEntry.ledCount));
        device->SetTypeTableRow(1);
        device->SetHasStatus(pageEntry.hasStatus);
        device->SetDeviceFolderName(std::string(type.folderName));
        InterfaceSlot slot;
        slot.vendorId = type.vendorId;
        slot.productId = type.productId;
        slot.kind = type.kind;
        slot.role = type.role;
        slot.path = std::string(sim::pathOf(sim::Link::Wired, sim::kCommandCollection));
        device->SetIdentity(slot);
        device->SetTypeIndex(type.i3);
        device->SetLightLibraryName(std::string(pageEntry.lightLibraryName));
        device->SetLightingEngine(std::make_unique<FakeLightingEngine>(engineCalls, engineMutex));
        device->SetListEntry(&entry);
        device->AttachPage(page);
    }

    // Opens the command channel on a link as the main window does on an arrival.
    bool openLink(sim::Link link)
    {
        CommandChannel& channel = device->commandChannel();
        std::lock_guard lock(channel.transferLock());
        HidDevice& interface = link == sim::Link::Wired ? channel.commandInterface() : channel.receiverInterface();
        if (interface.openPath(std::string(sim::pathOf(link, sim::kCommandCollection)), true, true, true, true) != 1) {
            return false;
        }
        channel.setOpened(true);
        channel.setLinkMode(link == sim::Link::Wired ? 1 : 2);
        return true;
    }

    bool openEvents(sim::Link link)
    {
        InterfaceSlot slot;
        slot.kind = link == sim::Link::Wired ? DeviceKind::Keyboard : DeviceKind::KeyboardReceiver;
        slot.role = InterfaceRole::Event;
        slot.path = std::string(sim::pathOf(link, sim::kEventCollection));
        return device->OpenEventInterface(slot, slot.kind) == 1;
    }

    // Byte offset of the onboard settings of profile 0 in the keyboard's settings area.
    void setOnboardSetting(size_t offset, uint8_t value)
    {
        keyboard.withMemory([&](sim::KeyboardMemory& memory) { memory.settings[offset] = value; });
    }

    std::array<uint8_t, sim::kKeyTableSize> keyboardKeyTable()
    {
        return keyboard.withMemory([](sim::KeyboardMemory& memory) { return memory.keyTable; });
    }

    FakeLightingEngine::Calls engine()
    {
        std::lock_guard lock(engineMutex);
        return engineCalls;
    }

    bool waitForEngine(const std::function<bool(const FakeLightingEngine::Calls&)>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done(engine())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::string profileFile() const { return data.path() + "keyboard/" + page.profileId + ".Json"; }

    // Declared first: the device object and its interfaces must not outlive the keyboard.
    sim::SimulatedKeyboard keyboard;
    TemporaryFolder data;
    TemporaryFolder program;
    FakePage page = FakePage::withKeyButtons(keyNumberCount);
    FakeListEntry entry;
    std::mutex engineMutex;
    FakeLightingEngine::Calls engineCalls;
    std::unique_ptr<CMovantisKeyboardDevice> device;
};

}  // namespace norvane::test

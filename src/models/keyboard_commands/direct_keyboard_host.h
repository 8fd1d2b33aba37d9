#pragma once

#include "device/hid_backend.h"
#include "models/device_folders.h"
#include "models/keyboard_commands/keyboard_host.h"
#include "profiles/profile_list.h"

#include <memory>

namespace norvane::commands {

// norvane-ctl's own way to the keyboard while the program does not run: it finds the keyboard
// among the HID interfaces (the cable wins when both links are plugged, as in the program),
// opens its command interface and synchronises a keyboard device object with it and the
// selected profile as the program does when the keyboard connects, only when a command needs it.
// The profile list is the one of the keyboard's data folder.
class DirectKeyboardHost final : public KeyboardHost {
public:
    DirectKeyboardHost(HidBackend& backend, DeviceFolders folders);
    ~DirectKeyboardHost() override;
    DirectKeyboardHost(const DirectKeyboardHost&) = delete;
    DirectKeyboardHost& operator=(const DirectKeyboardHost&) = delete;

    std::string dataFolder() override;
    std::string programFolder() override { return folders_.program; }
    CommandChannel* commandChannel(CommandOutput& output) override;
    CMovantisKeyboardDevice* keyboard(CommandOutput& output) override;
    const ProfileList& profiles() override;
    bool selectProfile(int index) override;
    bool importProfile(const std::string& path) override;

private:
    bool connect(CommandOutput& output);
    ProfileList& list();

    HidBackend& backend_;
    DeviceFolders folders_;
    std::unique_ptr<CMovantisKeyboardDevice> device_;
    ProfileList profiles_;
    bool profilesRead_ = false;
    bool connected_ = false;
    bool synchronised_ = false;
};

}  // namespace norvane::commands

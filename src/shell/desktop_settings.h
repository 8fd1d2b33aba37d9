#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

// The desktop's own keyboard and mouse settings, which the settings pages offer beside the
// keyboard's: "windowdeviceset_0" opens the keyboard settings, "windowdeviceset_1" the mouse
// settings.
enum class DesktopSettingsPage { Keyboard = 0, Mouse = 1 };

// A settings program and the arguments that open its page.
struct DesktopSettingsCommand {
    std::string program;
    std::vector<std::string> arguments;

    friend bool operator==(const DesktopSettingsCommand&, const DesktopSettingsCommand&) = default;
};

// The command for the page: a program of the running desktop first (currentDesktop is
// XDG_CURRENT_DESKTOP, a ":"-separated list such as "ubuntu:GNOME"), else any other known program
// that runs outside its own desktop. isInstalled tells whether a program can be started. None when
// no such program is installed.
std::optional<DesktopSettingsCommand> desktopSettingsCommand(std::string_view currentDesktop, DesktopSettingsPage page,
                                                             const std::function<bool(const std::string&)>& isInstalled);

// Starts the desktop's settings program for the page without waiting for it. False when none is
// installed or it could not be started.
bool openDesktopSettings(DesktopSettingsPage page);

}  // namespace norvane

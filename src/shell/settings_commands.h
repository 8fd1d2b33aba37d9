#pragma once

#include "editors/keyboard_system_settings.h"
#include "shell/user_prompts.h"

#include <cstdint>

namespace norvane {

class CMainWnd;
class NotificationRouter;

// The main window's commands of the keyboard settings page: each change of polling rate, repeat
// delay, repeat rate or a key flag goes into the keyboard's settings record and its profile, and
// what the keyboard keeps is written to it. Also the buttons that open the desktop's own keyboard
// and mouse settings.
class SettingsCommands {
public:
    explicit SettingsCommands(CMainWnd& window) : window_(window), prompts_(window) {}

    void addRoutes(NotificationRouter& router);

private:
    // Acts only while a keyboard is the selected device.
    void change(SystemSetting setting, uint16_t value);
    void openDesktopSettings(int page);

    CMainWnd& window_;
    UserPrompts prompts_;
};

}  // namespace norvane

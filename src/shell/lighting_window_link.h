#pragma once

#include "models/device_folders.h"
#include "shell/game_light_events.h"
#include "shell/lighting_commands.h"
#include "shell/shared_lighting.h"
#include "shell/system_sleep.h"
#include "shell/window_attention.h"

#include <cstdint>

namespace norvane {

class CMainWnd;
class DeviceList;
class NotificationRouter;
class WorkerSlots;

// What the main window does for the devices' lighting: the lighting pages' commands, the shared
// effect and its thread, the light modes lent to games, the user's attention and the system's
// sleep, each passed on to the devices.
class LightingWindowLink {
public:
    LightingWindowLink(CMainWnd& window, DeviceList& devices, const DeviceFolders& folders);

    void addRoutes(NotificationRouter& router);
    // At window preparation: starts the shared-lighting thread and follows attention and sleep.
    void start(WorkerSlots& workers);

    // False between the system's suspend and its resume: the window then leaves device, timer,
    // hook, game and tray messages unhandled, so that nothing reaches a device while it sleeps.
    bool awake() const { return sleep_.awake(); }
    // A message for the lighting (a game event): true when handled.
    bool handleMessage(int message, intptr_t wParam, intptr_t lParam);
    // A timer of the main window for the lighting: true when handled.
    bool onTimer(int id);
    void closeChildWindows() { commands_.closeColourPicker(); }

    LightingCommands& commands() { return commands_; }
    SharedLighting& shared() { return shared_; }
    WindowAttention& attention() { return attention_; }
    SystemSleep& sleep() { return sleep_; }

private:
    void passAttention(bool attention);
    void sleepChanged(bool awake);

    CMainWnd& window_;
    SharedLighting shared_;
    GameLightEvents gameLight_;
    LightingCommands commands_;
    WindowAttention attention_;
    SystemSleep sleep_;
};

}  // namespace norvane

/*
 * Ties the main window to its lighting parts. The constructor builds the shared effect, the
 * game-light events, the lighting commands and the attention and sleep watchers. The commands get
 * a palette file for the user data folder and, when a program folder is known, its DefaultData
 * subfolder. Each watcher's callback passes its change on to the devices. start starts the shared
 * effect, begins following attention and sleep and shows the palette presets, while messages and
 * timers go to the game-light events.
 */
#include "shell/lighting_window_link.h"

#include "models/movantis_usb_device.h"
#include "shell/device_list.h"
#include "shell/main_wnd.h"
#include "shell/worker_slots.h"

#include <QWidget>

namespace norvane {
namespace {

// The kinds of device the window tells of attention and sleep.
constexpr DeviceKind kLitKinds[] = {DeviceKind::MousePad, DeviceKind::Mouse, DeviceKind::Keyboard};

}  // namespace

LightingWindowLink::LightingWindowLink(CMainWnd& window, DeviceList& devices, const DeviceFolders& folders)
    : window_(window),
      shared_(devices),
      gameLight_(window),
      commands_(window, shared_, gameLight_,
                PaletteFile(folders.userData, folders.program.empty() ? std::string() : folders.program + "DefaultData/")),
      attention_([this](bool attention) { passAttention(attention); }),
      sleep_([this](bool awake) { sleepChanged(awake); })
{
    // The device selector reports its connected-item count to the shared effect through this
    // observer.
    devices.selector().setConnectedItemsObserver([this](int connected) { shared_.connectedItemsChanged(connected); });
}

void LightingWindowLink::addRoutes(NotificationRouter& router)
{
    commands_.addRoutes(router);
}

void LightingWindowLink::start(WorkerSlots& workers)
{
    shared_.start(workers);
    attention_.watch(window_.widget());
    sleep_.watch();
    commands_.showPalettePresets();
}

bool LightingWindowLink::handleMessage(int message, intptr_t wParam, intptr_t lParam)
{
    return gameLight_.handleMessage(message, wParam, lParam);
}

bool LightingWindowLink::onTimer(int id)
{
    return gameLight_.onTimer(id);
}

void LightingWindowLink::passAttention(bool attention)
{
    // Every mouse pad, mouse and keyboard in the window's device list gets the same attention
    // value.
    for (DeviceKind kind : kLitKinds) {
        for (CMovantisUSBDevice* device : window_.deviceList().devicesOfKind(kind)) device->SetUiAttention(attention);
    }
}

// When the system sleeps (awake false), the devices get no host lighting. Awake with the lighting
// control nonzero, they get it, and awake with control 0 they still get false.
void LightingWindowLink::sleepChanged(bool awake)
{
    // Asleep, the devices' lights are the devices' own; awake again, they follow the lighting
    // control as it was.
    const bool hostLighting = awake && window_.controlLightEnabled() != 0;
    for (DeviceKind kind : {DeviceKind::Mouse, DeviceKind::MousePad, DeviceKind::Keyboard}) {
        for (CMovantisUSBDevice* device : window_.deviceList().devicesOfKind(kind)) device->SetHostLighting(hostLighting);
    }
}

}  // namespace norvane

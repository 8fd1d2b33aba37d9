#pragma once

#include "device/supported_interface_table.h"
#include "editors/input_hooks/device_hook.h"
#include "platform/message_endpoint.h"
#include "platform/window_message.h"
#include "shell/application_profile_link.h"
#include "shell/audio_capture_link.h"
#include "shell/ctl_requests.h"
#include "shell/device_access.h"
#include "shell/device_list.h"
#include "shell/key_editing_commands.h"
#include "shell/language_settings.h"
#include "shell/lighting_window_link.h"
#include "shell/macro_editor_bridge.h"
#include "shell/notification_router.h"
#include "shell/openrgb_link.h"
#include "shell/profile_commands.h"
#include "shell/settings_commands.h"
#include "shell/settings_window_link.h"
#include "shell/shell_messages.h"
#include "shell/skin_choice.h"
#include "shell/stored_file_notices.h"
#include "shell/window_key_capture.h"
#include "shell/worker_slots.h"
#include "ui/tray_icon.h"
#include "ui/window.h"

#include <QRect>
#include <QSize>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace norvane {

class CAboutWnd;
class CMovantisUSBDevice;

namespace ui {
struct MenuItemInfo;
}

// The program's one top-level window and its central object: it routes the notifications of its
// controls, answers the messages of other programs, keeps the tray icon and opens the child
// windows. It shows itself through the restore routine and hides to the tray; only the tray
// menu's "exit" ends the program.
//
// It owns the devices: the runtime slot list, the device scan thread (worker slot 0) that fills
// it, and the device list with one device object and its pages per device model.
class CMainWnd : public ui::Window, private DeviceListHost {
public:
    // What the window asks of the desktop; tests put their own answers in.
    struct Desktop {
        std::function<QRect()> monitorGeometry;  // the monitor the window is on; unset: its screen
        std::function<bool()> trayAvailable;     // unset: whether the desktop shows tray icons
        // Starts the audio capture program; unset: a detached process (AudioCaptureLink).
        AudioCaptureLink::ProgramStarter startProgram;
    };

    static constexpr QSize kCreatedSize{800, 572};
    static constexpr QSize kScaledSize{1000, 640};

    static constexpr int kDeviceScanSlot = 0;

    explicit CMainWnd(LanguageSettings languages, Desktop desktop = {}, DeviceAccess devices = hardwareDeviceAccess());
    ~CMainWnd() override;

    // Builds the window from "XML_MAIN" at 800 x 572, hidden; the restore routine shows it.
    ui::SkinResult create();
    // Called before create(): the end of the device scan's first pass, and the devices it finds,
    // leave the window hidden in the tray (minimised on a desktop without one) instead of showing
    // it. A second start, a device plugged in later and the tray icon show it as usual.
    void startInTray() { startingInTray_ = true; }

    // Chooses the dpi for the window's monitor and scales every window to it, the main window at
    // 1000 x 640 skin pixels, centred.
    void applyDisplayScale();
    // Makes the language with this index of the language list current; nothing happens for the
    // language already current.
    void applyLanguage(int index);
    void closeChildWindows() override;
    // Shows "No_device_Link" when no device is connected and brings the window to the front.
    void restoreWindow() override;
    // The About window, modal; returns when it closes. Only one opens at a time.
    void openAboutWindow();
    // The tray menu's "exit": closes the child windows and the window, which ends the program.
    void exitProgram();

    // The device of the selector item that is both connected and selected; null when none is.
    CMovantisUSBDevice* activeDevice() const;
    // Enables the active device's key-edit buttons while an edit is open (clean false) and
    // disables them when it is clean; with lockSelector, also lets the user switch device and
    // profile exactly while it is clean.
    void setEditState(bool lockSelector, bool clean);
    bool editStateClean() const { return editClean_; }
    // Whether a key edit or a macro recording is open: set from the first setEditState that is not
    // clean until one that is (the edit-state byte itself starts out not clean).
    bool editOpen() const { return editOpen_; }

    int displayDpi() const { return displayDpi_; }
    int controlLightEnabled() const { return controlLightEnabled_; }
    int languageIndex() const { return languageIndex_; }
    QSize screenSize() const { return screenSize_; }
    bool isAboutWindowOpen() const { return aboutWnd_ != nullptr; }
    SettingsWindowLink& settingsWindow() { return settingsWindow_; }
    const ShellMessages& messages() const { return messages_; }
    NotificationRouter& router() { return router_; }
    MacroEditorBridge& macroEditors() { return macroEditors_; }
    WorkerSlots& workers() { return workers_; }
    DeviceList& deviceList() { return deviceList_; }
    KeyEditingCommands& keyEditing() { return keyEditing_; }
    ProfileCommands& profileCommands() { return profileCommands_; }
    const DeviceFolders& folders() const { return devices_.folders; }
    LightingWindowLink& lighting() { return lighting_; }
    AudioCaptureLink& audio() { return audio_; }
    OpenRgbLink& openRgb() { return openRgb_; }
    ApplicationProfileLink& applicationLinks() { return applicationLinks_; }

protected:
    void initWindow() override;
    void notify(const ui::Notification& notification) override;
    intptr_t handleMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled) override;
    void onTimer(int id) override;
    void onDestroy() override;
    void onCloseRequest() override;

private:
    void addRoutes();
    void loadFirstTexts();
    void openEndpoint();
    void prepareWindow();
    // What the first picture does not need, started once it is on the screen (or at once when the
    // start ends in the tray, where no picture comes): the tray icon, the active-window watch, the
    // capture program and the OpenRGB server. Runs once.
    void startAfterFirstPicture();
    void closeToTray();
    void hideToTray();
    void setLightControl(int enabled);
    void toggleLightControl();
    // The window-hidden flag of every mouse and keyboard object.
    void setDevicesWindowHidden(bool hidden);
    void onTrayLeftClick();
    void showTrayMenu();
    void onMenuCommand(const ui::MenuItemInfo& item);
    void showNoDeviceNotice();
    int connectedItemCount() const;
    void startDeviceScan();
    void onDeviceSelected(const ui::Notification& notification);
    void reportAccessDenied() override;
    void showAccessDeniedNotice();
    // WM_KEY_CAPTURE_MSG: the input hooks capture the keys for the key editor, or the program's
    // own windows when the hooks cannot have the keyboard.
    void switchKeyCapture(bool on);
    // A key of the key-capture hook message: the key editor takes its key-down.
    void onHookedKey(intptr_t keyboardMessage, intptr_t record);
    void showCaptureScopeNotice();
    QRect monitorGeometry() const;
    bool trayAvailable() const;

    LanguageSettings languages_;
    Desktop desktop_;
    ShellMessages messages_;
    NotificationRouter router_;
    ui::TrayIcon tray_;
    CAboutWnd* aboutWnd_ = nullptr;
    // Before the device list, so that they outlive the pages whose notifications reach them.
    WindowKeyCapture keyCapture_;
    KeyEditingCommands keyEditing_{*this, keyCapture_};
    SettingsWindowLink settingsWindow_;

    // Declared before the threads and the device list that use them, so that they go last.
    DeviceAccess devices_;
    // The runtime copy of the supported interface table: written by the device scan, read by the
    // arrival and removal handlers while the scan waits for them.
    std::vector<InterfaceSlot> slots_;
    DeviceList deviceList_;
    // The lighting pages' commands, the shared effect (worker slot 8), game events, attention and sleep.
    LightingWindowLink lighting_{*this, deviceList_, devices_.folders};
    // The audio capture program and the music styles; its watchdog runs on worker slot 1.
    AudioCaptureLink audio_{*this, devices_.folders,
                            desktop_.startProgram ? desktop_.startProgram : AudioCaptureLink::startDetached};
    // The OpenRGB SDK server, after the device list whose keyboards it lends to its clients.
    OpenRgbLink openRgb_{*this};
    // The id of the simulated plug command; 0 when the program runs on the hardware.
    uint32_t simulatedPlugMessage_ = 0;
    bool accessNoticeShown_ = false;
    // The input hooks for key capture and macro recording; its end removes them.
    CDeviceHook deviceHook_;
    bool captureScopeNoticeShown_ = false;
    // The registered message the hooks report a key with during key capture.
    uint32_t hookKeyMessage_ = 0;
    bool startingInTray_ = false;
    bool afterFirstPictureStarted_ = false;
    // Timer 1011 came before the first picture started the capture program: it connects after that start.
    bool captureConnectDue_ = false;
    // Routes the macro editors' commands and the hook messages of their recordings.
    MacroEditorBridge macroEditors_{*this, deviceHook_};
    bool editClean_ = false;
    bool editOpen_ = false;
    ApplicationProfileLink applicationLinks_{*this};
    ProfileCommands profileCommands_{*this};
    SettingsCommands settingsCommands_{*this};
    CtlRequests ctlRequests_{*this, static_cast<bool>(devices_.simulatedPlug)};

    int controlLightEnabled_ = 1;
    int displayDpi_ = 96;
    int languageIndex_ = -1;
    bool firstResize_ = false;
    QSize screenSize_;
    // From the end of the preparation on, each user file the program cannot read is told once.
    StoredFileNotices storedFileNotices_{*this, [this] { return displayDpi_; }};

    // Cleared when the window shuts down, so that messages of other programs still on their way
    // are dropped instead of reaching a window that is going away.
    std::shared_ptr<std::atomic<bool>> acceptingMessages_ = std::make_shared<std::atomic<bool>>(true);
    WorkerSlots workers_;
    std::unique_ptr<MessageEndpoint> endpoint_;

public:
    // The background: "root" follows every change, "skinbtn" opens the skin window, the stored
    // choice comes back at the start.
    SkinChoice& skinChoice() { return skinChoice_; }

private:
    SkinChoice skinChoice_{*this, devices_.folders.userData};
};

}  // namespace norvane

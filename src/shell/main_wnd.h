#pragma once

#include "platform/message_endpoint.h"
#include "shell/language_settings.h"
#include "shell/notification_router.h"
#include "shell/shell_messages.h"
#include "shell/worker_slots.h"
#include "ui/tray_icon.h"
#include "ui/window.h"

#include <QRect>
#include <QSize>

#include <atomic>
#include <functional>
#include <memory>

namespace norvane {

class CAboutWnd;

namespace ui {
struct MenuItemInfo;
}

// The program's one top-level window and its central object: it routes the notifications of its
// controls, answers the messages of other programs, keeps the tray icon and opens the child
// windows. It shows itself through the restore routine and hides to the tray; only the tray
// menu's "exit" ends the program.
class CMainWnd : public ui::Window {
public:
    // What the window asks of the desktop; tests put their own answers in.
    struct Desktop {
        std::function<QRect()> monitorGeometry;  // the monitor the window is on; unset: its screen
        std::function<bool()> trayAvailable;     // unset: whether the desktop shows tray icons
    };

    static constexpr QSize kCreatedSize{800, 572};
    static constexpr QSize kScaledSize{1000, 640};

    explicit CMainWnd(LanguageSettings languages, Desktop desktop = {});
    ~CMainWnd() override;

    // Builds the window from "XML_MAIN" at 800 x 572, hidden; the restore routine shows it.
    ui::SkinResult create();

    // Chooses the dpi for the window's monitor and scales every window to it, the main window at
    // 1000 x 640 skin pixels, centred.
    void applyDisplayScale();
    // Makes the language with this index of the language list current; nothing happens for the
    // language already current.
    void applyLanguage(int index);
    void closeChildWindows();
    // Shows "No_device_Link" when no device is connected and brings the window to the front.
    void restoreWindow();
    // The About window, modal; returns when it closes. Only one opens at a time.
    void openAboutWindow();

    int displayDpi() const { return displayDpi_; }
    int controlLightEnabled() const { return controlLightEnabled_; }
    int languageIndex() const { return languageIndex_; }
    QSize screenSize() const { return screenSize_; }
    bool isAboutWindowOpen() const { return aboutWnd_ != nullptr; }
    const ShellMessages& messages() const { return messages_; }
    NotificationRouter& router() { return router_; }
    WorkerSlots& workers() { return workers_; }

protected:
    void initWindow() override;
    void notify(const ui::Notification& notification) override;
    intptr_t handleMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled) override;
    void onTimer(int id) override;
    void onDestroy() override;
    void onCloseRequest() override;

private:
    void addRoutes();
    void openEndpoint();
    void prepareWindow();
    void closeToTray();
    void hideToTray();
    void exitProgram();
    void setLightControl(int enabled);
    void toggleLightControl();
    void onTrayLeftClick();
    void showTrayMenu();
    void onMenuCommand(const ui::MenuItemInfo& item);
    void showNoDeviceNotice();
    int connectedItemCount() const;
    QRect monitorGeometry() const;
    bool trayAvailable() const;

    LanguageSettings languages_;
    Desktop desktop_;
    ShellMessages messages_;
    NotificationRouter router_;
    ui::TrayIcon tray_;
    CAboutWnd* aboutWnd_ = nullptr;

    int controlLightEnabled_ = 1;
    int displayDpi_ = 96;
    int languageIndex_ = -1;
    bool firstResize_ = false;
    QSize screenSize_;

    // Cleared when the window shuts down, so that messages of other programs still on their way
    // are dropped instead of reaching a window that is going away.
    std::shared_ptr<std::atomic<bool>> acceptingMessages_ = std::make_shared<std::atomic<bool>>(true);
    WorkerSlots workers_;
    std::unique_ptr<MessageEndpoint> endpoint_;
};

}  // namespace norvane

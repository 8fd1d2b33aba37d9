#pragma once

#include "platform/active_application.h"
#include "profiles/application_profile_choice.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>

class QMenu;

namespace norvane {

class ActiveWindowWatch;
class CDeviceProfileUI;
class CMainWnd;
class NotificationRouter;

namespace ui {
class PopupMenu;
struct MenuItemInfo;
}

// Profiles that follow the application in front. The profile area's "profile_link_btn" opens a
// menu of the applications that have windows now, "Other application…" for a name typed in, and
// "Unlink"; the link is kept in the device's profile list. While the program runs (hidden in the
// tray too), the active window is followed: when a window of a linked application becomes active,
// the selected device switches to its profile through the same debounced profile switch as the
// drop-down; when a window of no linked application does, the profile last chosen by hand (or with
// norvane-ctl, or with the keyboard's profile key) comes back. Nothing switches while an edit or a
// recording is open; the application in front is looked at again once it ends.
class ApplicationProfileLink {
public:
    static constexpr const char* kMenu = "XML/Menus/profile_link_menu.xml";
    // The menu entries: the applications ("profile_link_app_" and a number, the application's
    // name in the user data), the typed name, and the removal.
    static constexpr const char* kApplicationEntryPrefix = "profile_link_app_";
    static constexpr const char* kOtherEntry = "profile_link_other";
    static constexpr const char* kUnlinkEntry = "profile_unlink";

    explicit ApplicationProfileLink(CMainWnd& window);
    ~ApplicationProfileLink();
    ApplicationProfileLink(const ApplicationProfileLink&) = delete;
    ApplicationProfileLink& operator=(const ApplicationProfileLink&) = delete;

    void addRoutes(NotificationRouter& router);
    // Starts following the active window, where the desktop shows it (X11); the link buttons of
    // the device pages say when it does not.
    void start();
    // Ends following (the window goes away).
    void stop();
    bool following() const { return watch_ != nullptr; }

    // The user chose the profile the drop-down shows: it is the one that comes back when no
    // linked application is in front.
    void rememberHandChoice();
    // An edit or a recording ended: the application in front is followed again.
    void reconsider();
    // The menu's entries; false for an entry of another menu.
    bool handleMenuCommand(const ui::MenuItemInfo& item);
    // The link menu while it is open.
    ui::PopupMenu* menu() const;

    // A window of the application became active (the watch reports it on the UI thread).
    void onActiveApplication(const ActiveApplication& application);

private:
    CDeviceProfileUI* activeProfiles() const;
    void startWithDevice(const std::string& dataFolder);
    void follow();
    void openMenu();
    void askForName();

    CMainWnd& window_;
    // Reports of the watch's thread reach the UI thread through it; those still queued when it
    // goes are dropped.
    QObject mailbox_;
    std::unique_ptr<ActiveWindowWatch> watch_;
    ActiveApplication active_;
    // The profile chosen by hand, and the data folder of the device it belongs to.
    std::string handFolder_;
    HandChosenProfile handChosen_;
    ui::PopupMenu* menu_ = nullptr;
    // Set while the menu is open; the menu deletes itself once closed.
    QPointer<QMenu> menuShown_;
};

}  // namespace norvane

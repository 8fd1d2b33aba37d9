/*
 * Ties the profile area to the active-window watch. start creates the watch; its reports are
 * queued onto the UI thread through mailbox_ and reach follow. follow gathers the profile list,
 * the drop-down's index, the profile chosen by hand and whether an edit is open, and lets
 * followActiveApplication decide to stay, only show, or switch. The profile chosen by hand is kept
 * per device data folder and starts over when another device is shown. The link menu lists the
 * applications that have windows; its commands link, unlink or ask for a typed name, then follow
 * again.
 */
#include "shell/application_profile_link.h"

#include "models/movantis_usb_device.h"
#include "platform/debug_log.h"
#include "platform/x11/desktop_windows.h"
#include "profiles/application_profile_choice.h"
#include "profiles/page/device_profile_ui.h"
#include "shell/application_name_wnd.h"
#include "shell/device_pages/device_page_ui.h"
#include "shell/main_wnd.h"
#include "shell/profile_commands.h"
#include "ui/popup_menu.h"

#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace norvane {
namespace {

// The entry name passed to PopupMenu::show together with the application entries.
constexpr const char* kApplicationsPlaceholder = "profile_link_windows";

QIcon iconOf(const WindowIcon& icon)
{
    // An icon with no size, or whose pixel count is not width times height, gives an empty icon;
    // for example, 16 x 16 needs exactly 256 pixels.
    if (icon.width <= 0 || icon.height <= 0 || icon.pixels.size() != static_cast<size_t>(icon.width) * icon.height) return {};
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    for (int row = 0; row < icon.height; ++row) {
        const uint32_t* source = icon.pixels.data() + static_cast<size_t>(row) * icon.width;
        // Each row of pixels is copied into the image's own scan line.
        std::copy(source, source + icon.width, reinterpret_cast<uint32_t*>(image.scanLine(row)));
    }
    return QIcon(QPixmap::fromImage(image));
}

// A menu takes "&" as the mark of a shortcut letter; a name shows it as it is.
QString menuText(const std::string& name)
{
    // For example, "Tools & Co" becomes "Tools && Co", which the menu shows as "Tools & Co".
    return QString::fromStdString(name).replace(u'&', QStringLiteral("&&"));
}

}  // namespace

ApplicationProfileLink::ApplicationProfileLink(CMainWnd& window) : window_(window) {}

ApplicationProfileLink::~ApplicationProfileLink()
{
    // The watch is released before the rest of the object goes.
    stop();
}

void ApplicationProfileLink::addRoutes(NotificationRouter& router)
{
    router.clicks.addName(QStringLiteral("profile_link_btn"), [this](const ui::Notification&, int) { openMenu(); });
}

void ApplicationProfileLink::start()
{
    // A second start keeps the existing watch, but it still updates every page below.
    if (!watch_) {
        watch_ = ActiveWindowWatch::start([this](const ActiveApplication& application) {
            // The callback runs on the watch's thread. The application is copied into a call
            // queued on mailbox_, so onActiveApplication runs on the UI thread.
            QMetaObject::invokeMethod(&mailbox_, [this, application] { onActiveApplication(application); }, Qt::QueuedConnection);
        });
        // A null watch means the desktop offers no active window to follow.
        debugLog(watch_ ? "application links: following the active window"
                        : "application links: the desktop does not show the active window (no X11)");
    }
    // Every keyboard and mouse page learns whether following works, so its link button can show
    // it.
    for (DeviceKind kind : {DeviceKind::Keyboard, DeviceKind::Mouse}) {
        for (CMovantisUSBDevice* device : window_.deviceList().devicesOfKind(kind)) {
            CDevicePageUI* page = window_.deviceList().pageOf(device);
            if (CDeviceProfileUI* profiles = page != nullptr ? page->profileControl() : nullptr) {
                profiles->setLinkFollowable(following());
            }
        }
    }
}

void ApplicationProfileLink::stop()
{
    watch_.reset();
}

CDeviceProfileUI* ApplicationProfileLink::activeProfiles() const
{
    // Null when no device is active or the device has no page.
    CDevicePageUI* page = window_.deviceList().pageOf(window_.activeDevice());
    return page != nullptr ? page->profileControl() : nullptr;
}

void ApplicationProfileLink::rememberHandChoice()
{
    const CDeviceProfileUI* profiles = activeProfiles();
    if (profiles == nullptr) return;
    const int index = profiles->currentIndex();
    const std::vector<ProfileListEntry>& entries = profiles->list().entries();
    // An index outside the list, such as -1 when nothing is selected, records nothing.
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return;
    // The device is checked first, so a change of device cannot wipe the choice just recorded.
    startWithDevice(profiles->list().dataFolder());
    handChosen_.chosenByHand(entries[static_cast<size_t>(index)].id);
}

void ApplicationProfileLink::startWithDevice(const std::string& dataFolder)
{
    // Another device is shown: its own selection is the hand's choice.
    if (handFolder_ == dataFolder) return;
    handFolder_ = dataFolder;
    // A fresh record means nothing has been chosen by hand on this device yet.
    handChosen_ = HandChosenProfile();
}

void ApplicationProfileLink::reconsider()
{
    // Without a watch there is nothing to follow.
    if (following()) follow();
}

void ApplicationProfileLink::onActiveApplication(const ActiveApplication& application)
{
    debugLogf("active application: \"%s\"%s", application.name().c_str(), application.ownProgram ? " (this program)" : "");
    // The application is kept so that reconsider and the menu commands can follow it later.
    active_ = application;
    follow();
}

void ApplicationProfileLink::follow()
{
    CDeviceProfileUI* profiles = activeProfiles();
    if (profiles == nullptr || window_.activeDevice() == nullptr) return;
    const ProfileList& list = profiles->list();
    startWithDevice(list.dataFolder());
    // The loaded profile is reported to the hand-choice record before the step is chosen.
    handChosen_.observeLoaded(list.currentProfileId());
    const ProfileFollowStep step = followActiveApplication(
        active_, ProfileFollowState{list.entries(), list.currentIndex(), profiles->currentIndex(), handChosen_.id(), window_.editOpen()});
    switch (step.action) {
    case ProfileFollowStep::Action::Stay:
        return;
    case ProfileFollowStep::Action::Show:
        // Show only moves the drop-down; the pending switch timer is stopped so no debounced
        // switch follows.
        window_.killTimer(ProfileCommands::kProfileSwitchTimer);
        profiles->showProfile(step.index);
        return;
    case ProfileFollowStep::Action::Switch:
        debugLogf("application links: profile %d for \"%s\"", step.index, active_.name().c_str());
        // The id is marked as one the follower brought, not one chosen by hand.
        handChosen_.followerBrings(list.entries()[static_cast<size_t>(step.index)].id);
        profiles->showProfile(step.index);
        // The real switch waits for the timer, the same delayed switch the drop-down uses.
        window_.setTimer(ProfileCommands::kProfileSwitchTimer, ProfileCommands::kProfileSwitchDelayMs);
        return;
    }
}

void ApplicationProfileLink::openMenu()
{
    CDeviceProfileUI* profiles = activeProfiles();
    // The menu opens only while the active window is being followed.
    if (profiles == nullptr || !following()) return;
    // An open menu is closed before a new one is built.
    if (menuShown_) menu_->close();
    std::vector<ui::MenuEntry> entries;
    for (const ApplicationWindow& window : applicationsWithWindows()) {
        const std::string name = window.application.name();
        // Entries are named by position, such as "profile_link_app_0" and "profile_link_app_1";
        // the user data holds the plain name, and the shown text is escaped.
        entries.push_back({QString::fromLatin1(kApplicationEntryPrefix) + QString::number(entries.size()), QString::fromStdString(name),
                           menuText(name), iconOf(window.icon)});
    }
    // The menu opens under the button's bottom-left corner, or at the cursor when the button has
    // no widget.
    QPoint position = QCursor::pos();
    if (const ui::Control* button = profiles->findControl(QStringLiteral("profile_link_btn")); button != nullptr && button->widget() != nullptr) {
        position = button->widget()->mapToGlobal(button->widget()->rect().bottomLeft());
    }
    ui::SkinResult result;
    menu_ = ui::PopupMenu::show(&window_, QString::fromLatin1(kMenu), position, ui::kMenuAlignLeft | ui::kMenuAlignTop, &result,
                                QString::fromLatin1(kApplicationsPlaceholder), entries);
    // Being a QPointer, menuShown_ becomes null once the QMenu is deleted, so menu() stops
    // returning the closed menu.
    menuShown_ = menu_ != nullptr ? menu_->menu() : nullptr;
    // Unlink is enabled only while an application is linked.
    if (menu_ != nullptr) menu_->setEntryEnabled(QString::fromLatin1(kUnlinkEntry), !profiles->linkedApplication().empty());
}

ui::PopupMenu* ApplicationProfileLink::menu() const
{
    return menuShown_ ? menu_ : nullptr;
}

bool ApplicationProfileLink::handleMenuCommand(const ui::MenuItemInfo& item)
{
    const bool application = item.name.startsWith(QLatin1String(kApplicationEntryPrefix));
    if (!application && item.name != QLatin1String(kOtherEntry) && item.name != QLatin1String(kUnlinkEntry)) return false;
    CDeviceProfileUI* profiles = activeProfiles();
    // The entry belongs to this menu, so it counts as handled even with no device shown.
    if (profiles == nullptr) return true;
    if (application) {
        profiles->linkApplication(item.userData);
    } else if (item.name == QLatin1String(kOtherEntry)) {
        // The question is modal: it opens once the menu that chose it has closed and gone.
        QTimer::singleShot(0, &mailbox_, [this] { askForName(); });
        return true;
    } else {
        profiles->unlinkApplication();
    }
    // A link or unlink takes effect right away against the application in front.
    follow();
    return true;
}

void ApplicationProfileLink::askForName()
{
    const CDeviceProfileUI* shown = activeProfiles();
    // The field starts with the application linked now, or empty when there is none.
    const QString linked = shown != nullptr ? QString::fromStdString(shown->linkedApplication()) : QString();
    const std::optional<QString> name = CApplicationNameWnd::ask(&window_, window_.displayDpi(), linked);
    // The device may have gone while the question was open.
    CDeviceProfileUI* profiles = activeProfiles();
    // follow runs only when a name was confirmed, a device is still shown and the link was made.
    if (name && profiles != nullptr && profiles->linkApplication(*name)) follow();
}

}  // namespace norvane

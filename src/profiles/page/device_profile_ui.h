#pragma once

#include "device/supported_interface_table.h"
#include "profiles/profile_list.h"
#include "ui/container.h"

#include <string>

namespace norvane {

namespace ui {
class Combo;
}

// The profile list control of a device page (class "DeviceProfile"): the page tabs, the drop-down
// "device_profile_combo" of the device's profiles and the profile function area
// "profile_menu_layout" with the name field "device_profile_name_edit", over the profile list of
// the device's data folder. The drop-down's items are the list's entries in order, and its
// selection is the current profile of every operation.
//
// Every operation looks its controls up by name and leaves out what the skin lacks; the list file
// and the profile files change all the same. The control fits its height to what it shows, so
// that the page gives the function area room while it is open.
class CDeviceProfileUI : public ui::VerticalLayout {
public:
    static constexpr const char* kClassName = "DeviceProfile";

    QString className() const override { return QLatin1String(kClassName); }

    void setDeviceKind(DeviceKind kind) { list_.setDeviceKind(kind); }
    void setPaths(const std::string& dataFolder, const std::string& defaultProfilePath)
    {
        list_.setPaths(dataFolder, defaultProfilePath);
    }

    // Creates or reads the list file, fills the drop-down, selects the list's selected profile
    // without notifying, and shows the tabs of the device kind. Calling it again reads the file
    // again.
    void initList();
    // Selects the profile at index in the drop-down (notifying "itemselect" when asked and the
    // selection changed) and in the list file, and shows its name in the name field.
    void selectProfile(int index, bool notify);
    // The drop-down's selection; -1 when there is none or no drop-down.
    int currentIndex() const;
    std::string currentProfileId() const { return list_.currentProfileId(); }

    QString nameEditText() const;
    void setNameEditText(const QString& text);

    void showMenu(bool visible);
    bool menuVisible() const;

    // The profile functions; each returns whether the list changed. New profiles are appended to
    // the drop-down and the selection stays.
    bool addProfile();
    bool copyProfile();
    bool importProfile(const std::string& path);
    bool exportProfile(const std::string& path) const;
    // Also selects the profile that takes the removed one's place (without notifying); the
    // caller then has the device load it.
    bool deleteProfile();
    bool resetProfile();
    // NameTaken as well when the page has no drop-down.
    ProfileRenameResult renameProfile(const QString& name);

    // Shows the profile at index in the drop-down (without notifying) while the list keeps its
    // selection: the debounced profile switch then loads it.
    void showProfile(int index);

    // The link of the profile shown to an application ("profile_link_btn" shows it). Linking
    // moves a link of another profile to the same application here; false when the list did not
    // change.
    bool linkApplication(const QString& application);
    bool unlinkApplication();
    // The application the profile shown is linked to; "" when none.
    std::string linkedApplication() const;
    // Whether the desktop lets the program follow the active application; without it the link
    // button says so and is disabled.
    void setLinkFollowable(bool followable);

    // The list file as it is on disk now: its number of entries, and the file of entry index ("" outside
    // the list).
    int profileCount() const;
    std::string profileFilePath(int index) const;

    // Selects page tab 1..8 ("deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab",
    // "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab") without notifying
    // and clears the others; any other number clears all eight.
    void selectTab(int tab);

    const ProfileList& list() const { return list_; }

private:
    ui::Combo* combo() const;
    void fillCombo();
    void showTabsOfKind(DeviceKind kind);
    // Appends the list's last entry to the drop-down after a profile was added.
    bool appendLastEntry(bool added);
    void fitHeight();
    // The link button shows the link of the profile shown.
    void showLink();

    ProfileList list_;
    bool linkFollowable_ = true;
};

// Makes "DeviceProfile" a control class of the skins. Registering again changes nothing.
void registerDeviceProfileClass();

}  // namespace norvane

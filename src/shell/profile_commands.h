#pragma once

#include "shell/user_prompts.h"

namespace norvane {

class CDevicePageUI;
class CDeviceProfileUI;
class CMainWnd;
class CMovantisUSBDevice;
class NotificationRouter;
struct ProfileWriteOutcome;

// The main window's profile commands on the selected device: the buttons of the profile area
// (add, delete, copy, import, export, rename, reset, show the functions), the choice of another
// profile (applied 400 ms after the last quick choice), the page tabs, restoring the defaults,
// and saving the profile after key edits. Each does nothing while no device is selected.
class ProfileCommands {
public:
    // The window timer of a pending profile switch; choosing again restarts it.
    static constexpr int kProfileSwitchTimer = 1055;
    static constexpr int kProfileSwitchDelayMs = 400;

    explicit ProfileCommands(CMainWnd& window) : window_(window), prompts_(window) {}

    void addRoutes(NotificationRouter& router);

    // Timer 1055: the drop-down's choice becomes the selected profile and the device loads it.
    void switchProfile();

    // Writes the macros the profile's keys use to the device, then its key table. A macro image
    // too large for the device is reported with the number of events to remove and stops before
    // the key table: false. A failed macro write is reported and the keys are written all the same.
    bool writeProfileToDevice(CMovantisUSBDevice& device);

private:
    // The selected device with its page and the page's profile list; null members when absent.
    struct Target {
        CMovantisUSBDevice* device = nullptr;
        CDevicePageUI* page = nullptr;
        CDeviceProfileUI* profiles = nullptr;
    };
    Target target() const;

    void addProfile();
    void deleteProfile();
    void copyProfile();
    void importProfile();
    void exportProfile();
    void renameProfile();
    void restoreDefaults();
    void resetProfile();
    void saveProfile();
    void toggleFunctions();
    void showPage(int pageType);
    // The device loads the profile the list selects, takes its settings to the keyboard and
    // writes it.
    void loadSelectedProfile(const Target& target);
    // Shows what a profile write came to; false when the keys were not written.
    bool showOutcome(const ProfileWriteOutcome& outcome);
    // Marks the keys whose assignment differs from their default on the key picture.
    void markChangedKeys(const Target& target);

    CMainWnd& window_;
    UserPrompts prompts_;
};

}  // namespace norvane

#pragma once

#include "models/device_list_entry.h"
#include "ui/button.h"
#include "ui/container.h"

#include <QRect>

#include <cstdint>

namespace norvane {

class CMovantisUSBDevice;

// A device's entry in the main window's device list. Its skin holds the option "device_select"
// (the picture, in the option group of the list), the check box "synchro_device_select" (the device
// follows the shared lighting effect) and the label "device_select_name". It knows the device page
// and the power page it stands for, and it drives its device object through the timers 1000 to
// 1007 (see DeviceTimer).
//
// Lifetime: the device object must not arm timers once the item is gone, so the owner stops the
// device's event threads (or destroys the device) before removing the item, and clears the link
// both ways (setDevice(nullptr), SetListEntry(nullptr)).
class CDeviceOptionUI : public ui::Container, public DeviceListEntry {
public:
    // Delays and repeat periods of the timers (the frame period: see DeviceTimer).
    static constexpr int kFirstFrameMs = 5;
    static constexpr int kFirstStatusMs = 50;
    static constexpr int kStatusMs = 5000;
    static constexpr int kFirstReceiverCheckMs = 2000;
    static constexpr int kReceiverCheckMs = 3000;
    static constexpr int kConnectRetryMs = 3000;

    QString className() const override { return QStringLiteral("DeviceOption"); }

    // Device kind (1 keyboard, 2 mouse, 3 mouse pad, 7 headset, ...) and role; they choose the
    // pictures and the name shown.
    void setKindRole(int kind, int role);
    int kind() const { return kind_; }
    int role() const { return role_; }

    // The option group of "device_select".
    void setGroup(const QString& group);
    // The device page: a tab layout of the window and the page's index in it.
    void bindTab(const QString& tabLayoutName, int index);
    const QString& boundTabName() const { return tabLayoutName_; }
    int boundTabIndex() const { return tabIndex_; }
    // The power page: the power switch of the window and the page's index in it (-1: none).
    void setPowerPage(const QString& powerSwitchName, int index);
    const QString& powerSwitchName() const { return powerSwitchName_; }
    int powerPageIndex() const { return powerPageIndex_; }

    void setDevice(CMovantisUSBDevice* device) { device_ = device; }
    CMovantisUSBDevice* device() const { return device_; }

    // The "device_select" option. Selecting with notify sends its "selectchanged".
    bool isSelected() const;
    void setSelected(bool selected, bool notify = true);
    // The "synchro_device_select" check box; the pictures follow it.
    bool isSynchronised() const;
    void setSynchronised(bool synchronised);
    // The text of "device_select_name" (a language key).
    void setDeviceName(const QString& nameKey);
    // The item's position in its container, which the main window's messages carry; -1 outside one.
    int itemIndex() const;

    // Thread-safe: from another thread the arming is queued to the user-interface thread.
    void armTimer(int timerId, uint32_t delayMs) override;

    // Shows the picture pair that matches the synchronisation check (after it changed).
    void refreshPictures();

    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void onTimer(int id) override;

private:
    ui::Option* selectOption() const;
    ui::Option* synchroCheck() const;
    void onConnectTimer();
    void onFrameTimer();
    void onStatusTimer();
    void onReceiverOnlineTimer();
    void sendWirelessState(bool reachable);

    int kind_ = 0;
    int role_ = 0;
    QString tabLayoutName_;
    int tabIndex_ = -1;
    QString powerSwitchName_;
    int powerPageIndex_ = -1;
    // Where the picture sits inside "device_select", in skin pixels.
    QRect pictureDest_{10, 6, 36, 28};
    CMovantisUSBDevice* device_ = nullptr;
};

// The "synchro_device_select" check box of a device selector item: a check box that tells its
// item when it changes, so that the item shows the matching pictures.
class CDeviceSynchroCheckUI : public ui::CheckBox {
public:
    QString className() const override { return QStringLiteral("DeviceSynchroCheck"); }
    void setSelected(bool selected, bool notify = true) override;
};

}  // namespace norvane

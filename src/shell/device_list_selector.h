#pragma once

#include <functional>

namespace norvane {

namespace ui {
class Container;
class Window;
}

class CDeviceOptionUI;
class CMovantisUSBDevice;

// The device strip of the main window: the selector items in "device_select_layout", one per
// device model, each visible exactly while its device is connected; the selected item's device page
// in "device_switch" and its power page in "device_power_switch"; "No_device_Link" over the pages
// while no item is connected. Items are addressed by their index in "device_select_layout", as the
// window's messages carry it.
class DeviceListSelector {
public:
    struct ConnectedItems {
        int count = 0;
        int first = -1;  // index of the first connected item, -1 when none
    };

    // closeChildWindows: what the window does when the selected device goes away.
    DeviceListSelector(ui::Window& window, std::function<void()> closeChildWindows);

    int itemCount() const;
    // Null for an index out of range.
    CDeviceOptionUI* item(int index) const;
    // The number of visible items and the index of the first one.
    ConnectedItems connectedItems() const;
    // The device of the item that is both connected and selected; null when there is none.
    CMovantisUSBDevice* activeDevice() const;

    // Shows or hides the item; with select, also shows its pages and selects it. Then brings the
    // rest of the window in line with the connected items: "No_device_Link" (and the first pages)
    // while there is none, and the shared lighting effect only while more than one is connected.
    void showItem(int index, bool visible, bool select);
    // The item's device went away: the item is hidden; when it was the selected one, the child
    // windows close and another connected item, if any, is selected. An index out of range is
    // ignored.
    void itemLost(int index);
    // "device_select_prev" / "device_select_next": the nearest visible item before / after the
    // selected one; nothing at either end.
    void selectPrevious();
    void selectNext();
    // "device_select" of an item became selected: its pages are shown.
    void onItemSelected(CDeviceOptionUI& item);

    // Told the number of connected items whenever an item is shown or hidden.
    void setConnectedItemsObserver(std::function<void(int connected)> observer) { connectedItemsObserver_ = std::move(observer); }

    // What the last selected item was: its index, its device kind and role (-1 before any).
    int selectedIndex() const { return selectedIndex_; }
    int selectedKind() const { return selectedKind_; }
    int selectedRole() const { return selectedRole_; }

private:
    ui::Container* layout() const;
    int selectedItemIndex() const;
    void showPagesOf(const CDeviceOptionUI& item);
    void afterVisibilityChange();

    ui::Window& window_;
    std::function<void()> closeChildWindows_;
    std::function<void(int connected)> connectedItemsObserver_;
    int selectedIndex_ = -1;
    int selectedKind_ = -1;
    int selectedRole_ = -1;
};

}  // namespace norvane

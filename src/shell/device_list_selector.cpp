/*
 * Keeps the main window's selector strip in step with the connected devices, finding
 * "device_select_layout" in the window again on every call instead of keeping its items. An item's
 * visibility stands for its device being connected. showItem and itemLost change it, then
 * afterVisibilityChange works out the rest of the window again: the no-device notice, the first
 * pages while nothing is connected, the lighting pause, the synchronised flags and the
 * connected-items observer. onItemSelected records the last selection and shows that item's pages
 * through showPagesOf.
 */
#include "shell/device_list_selector.h"

#include "controls/device_option_ui.h"
#include "models/movantis_usb_device.h"
#include "ui/container.h"
#include "ui/window.h"

namespace norvane {
namespace {

const QString kSelectLayoutName = QStringLiteral("device_select_layout");
const QString kDeviceSwitchName = QStringLiteral("device_switch");
const QString kPowerSwitchName = QStringLiteral("device_power_switch");
const QString kNoDeviceNoticeName = QStringLiteral("No_device_Link");

}  // namespace

DeviceListSelector::DeviceListSelector(ui::Window& window, std::function<void()> closeChildWindows)
    : window_(window), closeChildWindows_(std::move(closeChildWindows))
{
}

ui::Container* DeviceListSelector::layout() const
{
    return window_.find<ui::Container>(kSelectLayoutName);
}

int DeviceListSelector::itemCount() const
{
    const ui::Container* items = layout();
    // A missing layout counts as empty, so every loop over the items runs zero times.
    return items != nullptr ? items->childCount() : 0;
}

CDeviceOptionUI* DeviceListSelector::item(int index) const
{
    const ui::Container* items = layout();
    if (items == nullptr || index < 0 || index >= items->childCount()) return nullptr;
    // A child that is not a CDeviceOptionUI also gives null, and callers skip such indices.
    return dynamic_cast<CDeviceOptionUI*>(items->childAt(index));
}

DeviceListSelector::ConnectedItems DeviceListSelector::connectedItems() const
{
    ConnectedItems connected;
    for (int index = 0; index < itemCount(); ++index) {
        const CDeviceOptionUI* candidate = item(index);
        if (candidate == nullptr || !candidate->isVisible()) continue;
        // The post-increment means only the first visible item, seen while count is still 0, sets
        // first; for example, visible items 1 and 3 give count 2 and first 1.
        if (connected.count++ == 0) connected.first = index;
    }
    return connected;
}

CMovantisUSBDevice* DeviceListSelector::activeDevice() const
{
    for (int index = 0; index < itemCount(); ++index) {
        const CDeviceOptionUI* candidate = item(index);
        // A selected item that is hidden is not active; selectedItemIndex below, unlike this,
        // ignores visibility.
        if (candidate != nullptr && candidate->isVisible() && candidate->isSelected()) return candidate->device();
    }
    return nullptr;
}

int DeviceListSelector::selectedItemIndex() const
{
    for (int index = 0; index < itemCount(); ++index) {
        if (const CDeviceOptionUI* candidate = item(index); candidate != nullptr && candidate->isSelected()) return index;
    }
    return -1;
}

void DeviceListSelector::showItem(int index, bool visible, bool select)
{
    CDeviceOptionUI* shown = item(index);
    if (shown == nullptr) return;
    shown->setVisible(visible);
    if (select) {
        showPagesOf(*shown);
        shown->setSelected(true);
    }
    // Runs on every call, even one that only changed visibility, so the notice, the lighting and
    // the observer follow each change.
    afterVisibilityChange();
}

void DeviceListSelector::itemLost(int index)
{
    CDeviceOptionUI* lost = item(index);
    if (lost == nullptr) return;
    // Only a visible, selected item counts as the selected one; a hidden one is hidden again
    // without a replacement being sought.
    const bool wasSelected = lost->isVisible() && lost->isSelected();
    int replacement = -1;
    if (wasSelected) {
        closeChildWindows_();
        // The replacement is the first visible item other than the lost one, chosen before the
        // lost item is hidden.
        for (int other = 0; other < itemCount() && replacement < 0; ++other) {
            if (const CDeviceOptionUI* candidate = item(other); other != index && candidate != nullptr && candidate->isVisible()) {
                replacement = other;
            }
        }
    }
    // Hiding goes through showItem, so afterVisibilityChange already counts the lost item as gone.
    showItem(index, false, false);
    if (!wasSelected) return;
    if (replacement >= 0) {
        showItem(replacement, true, true);
    } else {
        // With no visible item left, the lost item is deselected so that it does not stay selected
        // while hidden.
        lost->setSelected(false, false);
    }
}

void DeviceListSelector::selectPrevious()
{
    const int selected = selectedItemIndex();
    // With nothing selected, neither direction moves; for example, with 2 selected, 1 hidden and 0
    // visible, selectPrevious goes to 0.
    if (selected < 0) return;
    for (int index = selected - 1; index >= 0; --index) {
        if (const CDeviceOptionUI* candidate = item(index); candidate != nullptr && candidate->isVisible()) {
            showItem(index, true, true);
            return;
        }
    }
}

void DeviceListSelector::selectNext()
{
    const int selected = selectedItemIndex();
    if (selected < 0) return;
    for (int index = selected + 1; index < itemCount(); ++index) {
        if (const CDeviceOptionUI* candidate = item(index); candidate != nullptr && candidate->isVisible()) {
            showItem(index, true, true);
            return;
        }
    }
}

void DeviceListSelector::onItemSelected(CDeviceOptionUI& selected)
{
    // Kept for the window's later queries; all three stay -1 until the first call.
    selectedIndex_ = selected.itemIndex();
    selectedKind_ = selected.kind();
    selectedRole_ = selected.role();
    showPagesOf(selected);
}

void DeviceListSelector::showPagesOf(const CDeviceOptionUI& shown)
{
    // The device pages are left as they are when the item names no tab or the window has no tab
    // layout of that name.
    if (auto* pages = window_.find<ui::TabLayout>(shown.boundTabName()); pages != nullptr && !shown.boundTabName().isEmpty()) {
        pages->selectItem(shown.boundTabIndex());
    }
    if (shown.powerSwitchName().isEmpty()) return;
    if (auto* power = window_.find<ui::TabLayout>(shown.powerSwitchName())) {
        // A device without a power page shows none, rather than another device's.
        power->setVisible(shown.powerPageIndex() >= 0);
        if (shown.powerPageIndex() >= 0) power->selectItem(shown.powerPageIndex());
    }
}

void DeviceListSelector::afterVisibilityChange()
{
    const ConnectedItems connected = connectedItems();
    // The notice shows exactly while no item is visible.
    if (ui::Control* notice = window_.findControl(kNoDeviceNoticeName)) notice->setVisible(connected.count == 0);
    if (connected.count == 0) {
        for (const QString& name : {kDeviceSwitchName, kPowerSwitchName}) {
            if (auto* pages = window_.find<ui::TabLayout>(name)) pages->selectItem(0);
        }
    }
    int synchronised = 0;
    for (int index = 0; index < itemCount(); ++index) {
        const CDeviceOptionUI* candidate = item(index);
        if (candidate == nullptr) continue;
        // One device alone has nobody to follow the shared effect with.
        if (connected.count <= 1 && candidate->device() != nullptr) candidate->device()->commandChannel().setLightingPaused(false);
        if (candidate->isVisible() && candidate->isSynchronised()) ++synchronised;
    }
    // Synchronisation needs at least two visible synchronised items; with fewer, every item's flag
    // is cleared, hidden items included.
    if (synchronised < 2) {
        for (int index = 0; index < itemCount(); ++index) {
            if (CDeviceOptionUI* candidate = item(index)) candidate->setSynchronised(false);
        }
    }
    if (connectedItemsObserver_) connectedItemsObserver_(connected.count);
}

}  // namespace norvane

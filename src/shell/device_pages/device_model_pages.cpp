/*
 * Builds and removes the window controls of one device model and the device object behind them.
 * createModelPages reads the model's row from the type and page tables and checks the three
 * containers. It builds the power page, the selector item and the device page from their skins
 * before it adds anything. It then creates the device object, links the object, the page and the
 * item, and adds the controls to their containers. removeModelPages undoes this: it destroys the
 * object first and moves down the page indices that the remaining selector items keep.
 */
#include "shell/device_pages/device_model_pages.h"

#include "controls/device_control_classes.h"
#include "controls/device_option_ui.h"
#include "controls/mp_device_power_ui.h"
#include "editors/light_pages/light_control_ui.h"
#include "editors/macro_page/macro_control_ui.h"
#include "editors/pages/key_set_control_ui.h"
#include "models/device_setup.h"
#include "models/device_type_tables.h"
#include "models/movantis_keyboard_device.h"
#include "profiles/page/device_profile_ui.h"
#include "shell/device_pages/device_page_ui.h"
#include "ui/control_factory.h"
#include "ui/window.h"

namespace norvane {
namespace {

const QString kPowerPageSkin = QStringLiteral("XML/CustomControlXML/MpDevicePower.xml");
const QString kDeviceSwitchName = QStringLiteral("device_switch");
const QString kSelectLayoutName = QStringLiteral("device_select_layout");

QString qtText(std::string_view text)
{
    // The explicit length lets the table's view be converted without a terminating null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Builds a control of the expected class from its skin.
template <class ControlClass>
std::unique_ptr<ControlClass> buildAs(ui::Window& window, const QString& skin, ui::SkinResult& result)
{
    std::unique_ptr<ui::Control> control = window.buildControl(skin, &result);
    // A failed build returns null and leaves the window's own failure in the result.
    if (!result.ok()) return nullptr;
    if (auto* typed = dynamic_cast<ControlClass*>(control.get())) {
        // The generic pointer gives up ownership before the typed one takes it, so the control is
        // not destroyed twice.
        control.release();
        return std::unique_ptr<ControlClass>(typed);
    }
    // A control of the wrong class is destroyed when the generic pointer goes out of scope; the
    // result names the class that was built instead.
    result = ui::SkinResult::failure(skin, 0, QStringLiteral("the root control is a '%1', not the class this skin is for")
                                                  .arg(control->className()));
    return nullptr;
}

}  // namespace

void registerDevicePageClasses()
{
    registerDeviceControlClasses();
    registerKeySetControlClass();
    registerSkinControlClasses();
    registerDeviceProfileClass();
    registerLightControlClass();
    registerMacroControlClass();
    // Both class names build the same CDevicePageUI type, each constructed with the name it was
    // registered under, which the lambda captures by value.
    for (const char* className : {CDevicePageUI::kKeyboardClass, CDevicePageUI::kBaseClass}) {
        const QString name = QLatin1String(className);
        ui::ControlFactory::instance().registerClass(name, [name] { return std::make_unique<CDevicePageUI>(name); });
    }
}

std::optional<DeviceModelPages> createModelPages(ui::Window& window, size_t row, const InterfaceSlot& slot,
                                                 HidBackend& backend, const DeviceFolders& folders,
                                                 ui::SkinResult* result)
{
    ui::SkinResult outcome;
    // Every failure goes through fail, which copies the fault into the caller's result when one
    // was given and returns with nothing added to the window.
    const auto fail = [&](ui::SkinResult failure) -> std::optional<DeviceModelPages> {
        if (result != nullptr) *result = std::move(failure);
        return std::nullopt;
    };
    // The row is checked once, before both tables are indexed with it.
    if (row >= kDeviceModelCount) {
        return fail(ui::SkinResult::failure(QString(), 0, QStringLiteral("no device model in row %1").arg(row)));
    }
    const DeviceTypeEntry& type = kDeviceTypeTable[row];
    const DevicePageEntry& pageEntry = kDevicePageTable[row];

    auto* powerSwitch = window.find<ui::TabLayout>(qtText(type.powerSwitchName));
    auto* deviceSwitch = window.find<ui::TabLayout>(kDeviceSwitchName);
    auto* selectLayout = window.find<ui::Container>(kSelectLayoutName);
    if (powerSwitch == nullptr || deviceSwitch == nullptr || selectLayout == nullptr) {
        return fail(ui::SkinResult::failure(window.skinName(), 0,
                                            QStringLiteral("the window lacks \"%1\", \"%2\" or \"%3\"")
                                                .arg(qtText(type.powerSwitchName), kDeviceSwitchName, kSelectLayoutName)));
    }

    // All three skins are built before any is added; on a failure the controls built so far are
    // freed with their unique_ptrs, so the window stays as it was.
    std::unique_ptr<CMpDevicePowerUI> power = buildAs<CMpDevicePowerUI>(window, kPowerPageSkin, outcome);
    if (!power) return fail(outcome);
    std::unique_ptr<CDeviceOptionUI> item = buildAs<CDeviceOptionUI>(window, qtText(type.optionXml), outcome);
    if (!item) return fail(outcome);
    std::unique_ptr<CDevicePageUI> page = buildAs<CDevicePageUI>(window, qtText(pageEntry.pageXml), outcome);
    if (!page) return fail(outcome);

    // The raw pointers stay valid after the unique_ptrs are moved into the containers, which then
    // own the controls.
    DeviceModelPages pages;
    pages.powerPage = power.get();
    pages.selectorItem = item.get();
    pages.devicePage = page.get();
    // The page's root class decides the device object's class; every other page gets the base
    // class.
    if (page->isKeyboardPage()) {
        pages.device = std::make_unique<CMovantisKeyboardDevice>(backend, folders);
    } else {
        pages.device = std::make_unique<CMovantisUSBDevice>(backend, folders);
    }
    const int kind = static_cast<int>(type.kind);
    const int role = static_cast<int>(type.role);

    // The index is read back from the switch after adding, so it is the power page's position
    // among that switch's pages; the selector item keeps it and removeModelPages moves it down
    // later.
    const int powerIndex = powerSwitch->indexOf(powerSwitch->add(std::move(power)));
    pages.powerPage->setKindRole(kind, role);

    CMovantisUSBDevice& device = *pages.device;
    // The object is set up from the row and the slot before the page and the item are linked to
    // it.
    setUpFromTypeTable(device, row, slot);
    pages.devicePage->setPowerPage(pages.powerPage);
    device.SetListEntry(pages.selectorItem);
    device.AttachPage(*pages.devicePage);
    // The page's macro editor keeps the device's macros, in its data folder.
    if (auto* macros = pages.devicePage->find<CMacroControlUI>(QStringLiteral("MacroControlItem"))) {
        macros->openMacroFolder(device.DataFolder());
    }
    // Like the power index, this is the page's position in "device_switch", read back after
    // adding.
    const int pageIndex = deviceSwitch->indexOf(deviceSwitch->add(std::move(page)));

    selectLayout->add(std::move(item));
    CDeviceOptionUI& selector = *pages.selectorItem;
    selector.setSynchronised(false);
    selector.setGroup(qtText(type.tabHeaderName));
    selector.bindTab(kDeviceSwitchName, pageIndex);
    selector.setPowerPage(qtText(type.powerSwitchName), powerIndex);
    selector.setKindRole(kind, role);
    // Hidden on creation; the device list shows the item when its device is connected.
    selector.setVisible(false);
    selector.setDevice(&device);
    if (result != nullptr) *result = ui::SkinResult::success();
    return pages;
}

void removeModelPages(ui::Window& window, DeviceModelPages& pages)
{
    // The indices are read before the item is unlinked, because the item is the only place that
    // holds them.
    const int pageIndex = pages.selectorItem != nullptr ? pages.selectorItem->boundTabIndex() : -1;
    const int powerIndex = pages.selectorItem != nullptr ? pages.selectorItem->powerPageIndex() : -1;
    if (pages.selectorItem != nullptr) {
        pages.selectorItem->setVisible(false);
        pages.selectorItem->setDevice(nullptr);
    }
    // The object is unlinked from its item and destroyed, which stops its threads, before any
    // control leaves the window.
    if (pages.device) pages.device->SetListEntry(nullptr);
    pages.device.reset();

    if (auto* selectLayout = window.find<ui::Container>(kSelectLayoutName)) {
        for (int index = 0; index < selectLayout->childCount(); ++index) {
            auto* other = dynamic_cast<CDeviceOptionUI*>(selectLayout->childAt(index));
            if (other == nullptr || other == pages.selectorItem) continue;
            // Each removed page moves the later pages down by one; for example, removing page 1 of
            // pages 0, 1 and 2 rebinds the item that was bound to 2 to 1.
            if (pageIndex >= 0 && other->boundTabIndex() > pageIndex) {
                other->bindTab(other->boundTabName(), other->boundTabIndex() - 1);
            }
            if (powerIndex >= 0 && other->powerPageIndex() > powerIndex) {
                other->setPowerPage(other->powerSwitchName(), other->powerPageIndex() - 1);
            }
        }
    }
    const auto removeFromParent = [](ui::Control* control) {
        // A control that has no parent is left where it is.
        if (control != nullptr && control->parent() != nullptr) control->parent()->remove(control);
    };
    removeFromParent(pages.powerPage);
    removeFromParent(pages.devicePage);
    removeFromParent(pages.selectorItem);
    // With the pointers cleared and the device reset, a second call finds nothing to unlink or
    // remove.
    pages.powerPage = nullptr;
    pages.devicePage = nullptr;
    pages.selectorItem = nullptr;
}

}  // namespace norvane

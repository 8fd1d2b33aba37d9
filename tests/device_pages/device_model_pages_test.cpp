/*
 * Tests createModelPages, which for one row of the device type table makes a device object, a
 * device page in "device_switch", a power page in "device_power_switch" and a selector item in
 * "device_select_layout" of the shared HostWindow. The keyboard row gets the Movantis keyboard
 * device with its key buttons, light controls and profile list set up. The other rows get the base
 * USB device, with pictures and names chosen by row. Further tests check that a missing container
 * or unknown row adds nothing, and that removing a model shifts the indices of later pages down.
 */
#include "device_pages_test_support.h"
#include "key_grid.h"

#include "controls/device_key_button_ui.h"
#include "controls/device_option_ui.h"
#include "controls/mp_device_power_ui.h"
#include "models/movantis_keyboard_device.h"
#include "profiles/page/device_profile_ui.h"
#include "ui/button.h"

#include <QFileInfo>

namespace norvane::test {
namespace {

class DeviceModelPagesTest : public DevicePagesTest {
protected:
    // Looks a container up by name and dereferences it. Only the window's three page containers
    // are passed.
    ui::Container& container(const char* name) { return *window.find<ui::Container>(QLatin1String(name)); }
};

TEST_F(DeviceModelPagesTest, KeyboardPagesAreMadeAndConnected)
{
    // createPages throws if no pages were made, and keeps them so TearDown removes them.
    DeviceModelPages& pages = createPages(kKeyboardRow);
    auto* keyboardDevice = dynamic_cast<CMovantisKeyboardDevice*>(pages.device.get());
    ASSERT_NE(keyboardDevice, nullptr);
    EXPECT_EQ(pages.devicePage->className(), QStringLiteral("MovantisKeyboardDevice"));

    // The three controls sit in the window's containers.
    EXPECT_EQ(pages.powerPage->parent(), &container("device_power_switch"));
    EXPECT_EQ(pages.devicePage->parent(), &container("device_switch"));
    EXPECT_EQ(pages.selectorItem->parent(), &container("device_select_layout"));

    // The device object found every key button and light control, and lit the lights white.
    EXPECT_EQ(keyboardDevice->KeyButtonCount(), 170u);
    EXPECT_EQ(keyboardDevice->LedCount(), 170u);
    // kNoGridKey marks empty grid cells. Every other key must have a button whose index is also
    // its light control's index, shown lit white at alpha 255.
    for (const auto& column : kKeyGrid) {
        for (uint8_t key : column) {
            if (key == kNoGridKey) continue;
            const std::optional<size_t> button = keyboardDevice->KeyButtonControl(key);
            ASSERT_TRUE(button.has_value()) << "key " << int(key);
            EXPECT_EQ(keyboardDevice->LightControl(key), button) << "key " << int(key);
            const CDeviceKeyButtonUI* shown = pages.devicePage->keyButton(key);
            EXPECT_TRUE(shown->isLightOn());
            EXPECT_EQ(shown->lightColour(), 0xFFFFFFu);
            EXPECT_EQ(shown->lightAlpha(), 255);
        }
    }
    // Key 140 has no key button.
    EXPECT_FALSE(keyboardDevice->KeyButtonControl(140).has_value());

    // The selector item stands for the device, hidden until it connects.
    CDeviceOptionUI& item = *pages.selectorItem;
    EXPECT_EQ(item.device(), pages.device.get());
    EXPECT_FALSE(item.isVisible());
    EXPECT_FALSE(item.isSynchronised());
    // Kind 1 is the keyboard. The bound indices are the positions of this model's page and power
    // page in their containers.
    EXPECT_EQ(item.kind(), 1);
    EXPECT_EQ(item.boundTabName(), QStringLiteral("device_switch"));
    EXPECT_EQ(item.boundTabIndex(), container("device_switch").indexOf(pages.devicePage));
    EXPECT_EQ(item.powerSwitchName(), QStringLiteral("device_power_switch"));
    EXPECT_EQ(item.powerPageIndex(), container("device_power_switch").indexOf(pages.powerPage));
    EXPECT_EQ(item.find<ui::Option>(QStringLiteral("device_select"))->group(), QStringLiteral("tab_header_device"));
    EXPECT_EQ(item.findControl(QStringLiteral("device_select_name"))->text(), QStringLiteral("RT-C350 Keyboard"));

    // The keyboard has no status: its power page shows nothing.
    EXPECT_EQ(pages.powerPage->kind(), 1);
    EXPECT_FALSE(pages.powerPage->findControl(QStringLiteral("device_power_Layout"))->isVisible());

    // Its profile list was created in its data folder, with the first page tab chosen.
    const QString dataFolder = QString::fromStdString(pages.device->DataFolder());
    // The data folder's ProfileList.ini holds one profile, and its file is the one the device
    // uses.
    EXPECT_TRUE(QFileInfo::exists(dataFolder + QStringLiteral("ProfileList.ini")));
    const ProfileList& profiles = pages.devicePage->profileControl()->list();
    ASSERT_EQ(profiles.profileCount(), 1);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(profiles.currentProfilePath())));
    EXPECT_EQ(keyboardDevice->ProfilePath(), profiles.currentProfilePath());
    // On a new page the "deng" tab is chosen, the cursor and magic tabs are hidden and the system
    // tab is shown.
    EXPECT_TRUE(pages.devicePage->find<ui::Option>(QStringLiteral("deng_Op_tab"))->isSelected());
    EXPECT_FALSE(pages.devicePage->findControl(QStringLiteral("cursor_Op_tab"))->isVisible());
    EXPECT_FALSE(pages.devicePage->findControl(QStringLiteral("magic_Op_tab"))->isVisible());
    EXPECT_TRUE(pages.devicePage->findControl(QStringLiteral("system_Op_tab"))->isVisible());
}

TEST_F(DeviceModelPagesTest, OtherModelsGetTheBaseDeviceAndTheirPictures)
{
    struct Case {
        size_t row;
        int kind;
        const char* name;
    };
    const Case cases[] = {
        {kMouseRow, 2, "Mouse"},
        {kMousePadRow, 3, "Mouse Pad"},
        {kHeadsetRow, 7, "Headset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three rows are created in one test, so device_switch ends with three pages.
        DeviceModelPages& pages = createPages(c.row);
        EXPECT_EQ(dynamic_cast<CMovantisKeyboardDevice*>(pages.device.get()), nullptr);
        EXPECT_EQ(pages.device->ClassName(), "MovantisUSBDevice");
        EXPECT_EQ(pages.devicePage->className(), QStringLiteral("MovantisUSBDevice"));
        EXPECT_EQ(pages.selectorItem->kind(), c.kind);
        EXPECT_EQ(pages.selectorItem->findControl(QStringLiteral("device_select_name"))->text(), QLatin1String(c.name));
        // The mouse reads its status; its power page shows it.
        EXPECT_EQ(pages.powerPage->findControl(QStringLiteral("device_power_Layout"))->isVisible(), c.row == kMouseRow);
        // The headset row reports -1 as its table row; the other rows report their own row.
        EXPECT_EQ(pages.device->TypeTableRow(), c.row == kHeadsetRow ? -1 : static_cast<int>(c.row));
        EXPECT_EQ(pages.device->TypeIndex(), kDeviceTypeTable[c.row].i3);
    }
    EXPECT_EQ(container("device_switch").childCount(), 3);
}

TEST_F(DeviceModelPagesTest, NothingIsAddedWhenTheWindowLacksAContainer)
{
    // Renaming the power switch container makes its lookup fail. Neither other container may then
    // gain a child, so nothing is left half-added.
    ui::Control* powerSwitch = window.findControl(QStringLiteral("device_power_switch"));
    powerSwitch->setName(QStringLiteral("renamed"));
    ui::SkinResult result;
    InterfaceSlot slot;
    EXPECT_FALSE(createModelPages(window, kKeyboardRow, slot, keyboard, folders(), &result).has_value());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(container("device_switch").childCount(), 0);
    EXPECT_EQ(container("device_select_layout").childCount(), 0);

    // Row 4 lies past kHeadsetRow and is rejected too.
    EXPECT_FALSE(createModelPages(window, 4, slot, keyboard, folders(), &result).has_value());
    EXPECT_FALSE(result.ok());
}

TEST_F(DeviceModelPagesTest, RemovingAModelMovesTheLaterPagesDown)
{
    // The mouse is created first, so its pages sit at index 0 and the keyboard's at index 1.
    DeviceModelPages& mouse = createPages(kMouseRow);
    DeviceModelPages& keyboardPages = createPages(kKeyboardRow);
    ASSERT_EQ(keyboardPages.selectorItem->boundTabIndex(), 1);
    ASSERT_EQ(keyboardPages.selectorItem->powerPageIndex(), 1);

    // Removal is expected to clear the mouse's device and move the keyboard's bound indices from 1
    // to 0 in both containers.
    removeModelPages(window, mouse);
    EXPECT_EQ(mouse.device, nullptr);
    EXPECT_EQ(keyboardPages.selectorItem->boundTabIndex(), 0);
    EXPECT_EQ(keyboardPages.selectorItem->powerPageIndex(), 0);
    EXPECT_EQ(container("device_switch").childCount(), 1);
    EXPECT_EQ(container("device_power_switch").childCount(), 1);
    EXPECT_EQ(container("device_select_layout").childCount(), 1);
    EXPECT_EQ(container("device_switch").childAt(0), keyboardPages.devicePage);
}

}  // namespace
}  // namespace norvane::test

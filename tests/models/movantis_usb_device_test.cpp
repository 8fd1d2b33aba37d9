/*
 * Tests for the USB device model driven through a simulated keyboard and the page and list entry
 * fakes. They cover which tabs each page type selects per device kind and how the LED colour frame
 * is bounded and cleared. They check how attaching a page maps named controls to key and light
 * numbers, when frame changes arm the frame timer, and where the data folder and default profile
 * live. Each fixture roots the device's folders in a fresh temporary folder removed with the
 * fixture.
 */
#include "model_fakes.h"
#include "models/colour_frame.h"
#include "models/device_type_tables.h"
#include "models/movantis_usb_device.h"
#include "sim/simulated_keyboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace norvane {
namespace {

using test::FakePage;
using test::TemporaryFolder;

class UsbDeviceTest : public testing::Test {
protected:
    // Declared before the device, so the keyboard and folder are built before it and destroyed
    // after it.
    sim::SimulatedKeyboard keyboard;
    TemporaryFolder folder;
    // The first folder is the data root that DataFolder extends with the folder name; the second
    // is where DefaultProfilePath looks for DefaultData, as DataFolderIsCreatedOnFirstUse checks.
    CMovantisUSBDevice device{keyboard, DeviceFolders{folder.path() + "Norvane RT-C350/", folder.path()}};
};

struct FunctionPageCase {
    DeviceKind kind;
    int pageType;
    std::vector<std::string> tabs;
};

TEST_F(UsbDeviceTest, ShowFunctionPageSelectsTheTabsOfThePageType)
{
    const std::vector<std::string> keyTab0{"function 0", "key 0"};
    const std::vector<std::string> keyTab1{"function 0", "key 1"};
    const std::vector<std::string> keyTab2{"function 0", "key 2"};
    // Types 2 and 6 open key tab 1, 3 and 8 function tab 1, 5 function tab 2, 7 key tab 2, and 1
    // and 9 key tab 0; type 4 depends on the kind, function tab 3 for keyboard and mouse but key
    // tab 2 for mouse pad and headset.
    const FunctionPageCase cases[] = {
        {DeviceKind::Keyboard, 2, keyTab1},
        {DeviceKind::Keyboard, 6, keyTab1},
        {DeviceKind::Keyboard, 3, {"function 1"}},
        {DeviceKind::Keyboard, 8, {"function 1"}},
        {DeviceKind::Keyboard, 4, {"function 3"}},
        {DeviceKind::Mouse, 4, {"function 3"}},
        {DeviceKind::MousePad, 4, keyTab2},
        {DeviceKind::Headset, 4, keyTab2},
        {DeviceKind::Keyboard, 7, keyTab2},
        {DeviceKind::Keyboard, 5, {"function 2"}},
        {DeviceKind::Keyboard, 1, keyTab0},
        {DeviceKind::Keyboard, 9, keyTab0},
    };
    FakePage page;
    device.AttachPage(page);
    for (const FunctionPageCase& c : cases) {
        // One device and page serve every case, so the recorded tabs are cleared and the identity
        // reset before each.
        page.tabs.clear();
        InterfaceSlot slot;
        slot.kind = c.kind;
        device.SetIdentity(slot);
        device.ShowFunctionPage(c.pageType);
        EXPECT_EQ(page.tabs, c.tabs) << "kind " << static_cast<int>(c.kind) << ", page type " << c.pageType;
        // The page type is kept as given, whatever tabs it chose.
        EXPECT_EQ(device.CurrentPageType(), c.pageType);
    }
}

TEST_F(UsbDeviceTest, KeyColoursOutsideTheFrameAreIgnored)
{
    // With 3 LEDs the valid indexes are 0 to 2; index 3 and SIZE_MAX are outside, are not stored
    // and read back as 0.
    device.SetLedCount(3);
    device.SetKeyColour(2, 0x11223344);
    device.SetKeyColour(3, 0x55667788);
    device.SetKeyColour(SIZE_MAX, 0x55667788);
    EXPECT_EQ(device.GetKeyColour(2), 0x11223344u);
    EXPECT_EQ(device.GetKeyColour(3), 0u);
    EXPECT_EQ(device.GetKeyColour(SIZE_MAX), 0u);

    // A new LED count clears the frame.
    device.SetLedCount(3);
    EXPECT_EQ(device.GetKeyColour(2), 0u);
}

TEST_F(UsbDeviceTest, AttachPageFindsKeyButtonsAndLightControlsByName)
{
    device.SetDeviceFolderName("keyboard");
    device.SetKeyButtonCount(170);
    device.SetLedCount(10);
    device.SetHasStatus(true);
    FakePage page;
    // Only key_ or light_ followed by a plain number below the key button count (170) or LED count
    // (10) maps; key_170 and light_10 are one past, and key_x, light_, key_12a and light_-1 are
    // not plain numbers, so key 12 has no control while the label control's light_2 maps LED 2 to
    // control 5.
    page.controls = {
        {"key_0", "light_0"},
        {"key_5", "light_7"},
        {"key_170", "light_10"},  // beyond both counts
        {"key_x", "light_"},
        {"key_12a", "light_-1"},
        {"label", "light_2"},
    };
    device.AttachPage(page);

    // The result is the index into page.controls, not the key number.
    EXPECT_EQ(device.KeyButtonControl(0), 0u);
    EXPECT_EQ(device.KeyButtonControl(5), 1u);
    EXPECT_EQ(device.KeyButtonControl(12), std::nullopt);
    EXPECT_EQ(device.KeyButtonControl(170), std::nullopt);
    EXPECT_EQ(device.LightControl(0), 0u);
    EXPECT_EQ(device.LightControl(7), 1u);
    EXPECT_EQ(device.LightControl(2), 5u);
    // The light controls found are painted white; no other control is touched.
    const LightControlColour white{0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(page.colours, (std::map<size_t, LightControlColour>{{0, white}, {1, white}, {5, white}}));
    EXPECT_TRUE(page.hasStatus);
}

TEST_F(UsbDeviceTest, DeviceWithoutFolderNameHasNoKeyButtonsOrLights)
{
    // Counts are set and the page has matching controls, yet without a folder name both counts
    // read 0 after attach and no light control is painted.
    device.SetKeyButtonCount(11);
    device.SetLedCount(15);
    FakePage page = FakePage::withKeyButtons(11);
    device.AttachPage(page);
    EXPECT_EQ(device.KeyButtonCount(), 0u);
    EXPECT_EQ(device.LedCount(), 0u);
    EXPECT_EQ(device.KeyButtonControl(0), std::nullopt);
    EXPECT_TRUE(page.colours.empty());
}

TEST_F(UsbDeviceTest, RenderFrameShowsTheFrameOnlyOnTheKeyPageAndVisibleControls)
{
    device.SetDeviceFolderName("keyboard");
    device.SetKeyButtonCount(3);
    device.SetLedCount(3);
    FakePage page = FakePage::withKeyButtons(3);
    device.AttachPage(page);
    const LightControlColour red{0xFF, 0, 0, 0x80};
    // packFrameColour turns the control colour into the frame's packed value, which RenderFrame
    // turns back into red.
    for (size_t led = 0; led < 3; ++led) device.SetKeyColour(led, packFrameColour(red));
    // Control 1 was painted white at attach; once hidden, the render leaves it at the default
    // colour rather than red.
    page.hiddenLights[1] = true;

    device.RenderFrame();
    EXPECT_EQ(page.colours[0], red);
    EXPECT_EQ(page.colours[1], LightControlColour{});

    // After switching to page type 2, the next render gives control 0 the default colour instead
    // of red.
    device.ShowFunctionPage(2);
    device.RenderFrame();
    EXPECT_EQ(page.colours[0], LightControlColour{});
}

TEST_F(UsbDeviceTest, FrameChangesArmTheFrameTimerOncePerRender)
{
    test::FakeListEntry entry;
    device.SetListEntry(&entry);
    device.SetDeviceFolderName("keyboard");
    device.SetKeyButtonCount(3);
    device.SetLedCount(3);
    FakePage page = FakePage::withKeyButtons(3);
    device.AttachPage(page);
    // Reads and then clears the frame timer armings, so each check sees only what happened since
    // the previous one.
    const auto frameArmings = [&] {
        std::vector<uint32_t> delays = entry.delays(kFrameTimer);
        entry.clear();
        return delays;
    };

    // Without a link nothing is armed, but the change is kept for the first render.
    device.SetKeyColour(0, 0x123456);
    EXPECT_TRUE(frameArmings().empty());
    device.commandChannel().setOpened(true);
    EXPECT_TRUE(device.TakeFrameRenderRequest());
    // Taking the request consumes it; a second call is false until another change.
    EXPECT_FALSE(device.TakeFrameRenderRequest());

    // Every kind of change arms once until the next render takes it; the same value is no change.
    device.SetKeyColour(0, 0x123456);
    EXPECT_TRUE(frameArmings().empty());
    device.SetKeyColour(0, 0x654321);
    device.SetKeyColour(1, 0x654321);
    ASSERT_TRUE(page.lightVisibilityChanged);
    page.lightVisibilityChanged();
    // Two colour changes and a visibility change before any render arm the timer only once, at the
    // picture frame period.
    EXPECT_EQ(frameArmings(), std::vector<uint32_t>{kPictureFramePeriodMs});
    // Each round first takes the pending request, so the change that follows arms exactly once
    // again.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { page.lightVisibilityChanged(); },
             [&] { device.ShowFunctionPage(3); },
             [&] { device.SetKeyColour(2, 1); },
         }) {
        EXPECT_TRUE(device.TakeFrameRenderRequest());
        change();
        EXPECT_EQ(frameArmings(), std::vector<uint32_t>{kPictureFramePeriodMs});
    }

    // The picture's pace is the same through the receiver.
    device.commandChannel().setLinkMode(2);
    EXPECT_TRUE(device.TakeFrameRenderRequest());
    device.SetKeyColour(2, 2);
    EXPECT_EQ(frameArmings(), std::vector<uint32_t>{kPictureFramePeriodMs});

    // While the window is hidden nothing is armed; shown again, the frame as it is now is shown.
    EXPECT_TRUE(device.TakeFrameRenderRequest());
    device.SetWindowHidden(true);
    device.SetKeyColour(2, 3);
    EXPECT_TRUE(frameArmings().empty());
    device.SetWindowHidden(false);
    EXPECT_EQ(frameArmings(), std::vector<uint32_t>{kPictureFramePeriodMs});
    // The entry is a local destroyed before the fixture's device, so it is detached first.
    device.SetListEntry(nullptr);
}

TEST_F(UsbDeviceTest, PageOutlivingItsDeviceNoLongerReachesIt)
{
    FakePage page = FakePage::withKeyButtons(1);
    {
        TemporaryFolder other;
        CMovantisUSBDevice gone(keyboard, DeviceFolders{other.path(), other.path()});
        gone.SetDeviceFolderName("keyboard");
        // The device is destroyed at the end of this block while the page still holds the handler
        // it installed.
        gone.AttachPage(page);
    }
    ASSERT_TRUE(page.lightVisibilityChanged);
    // The handler outlives its device; the test passes if this call returns without touching the
    // destroyed object.
    page.lightVisibilityChanged();
}

TEST_F(UsbDeviceTest, DataFolderIsCreatedOnFirstUse)
{
    EXPECT_EQ(device.DataFolder(), "");  // no folder name yet
    device.SetDeviceFolderName("keyboard");
    const std::string expected = folder.path() + "Norvane RT-C350/keyboard/";
    // Nothing exists on disk before the first DataFolder call that has a folder name; that call
    // creates the folder.
    ASSERT_FALSE(std::filesystem::exists(folder.path() + "Norvane RT-C350"));
    EXPECT_EQ(device.DataFolder(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(device.DefaultProfilePath(), folder.path() + "DefaultData/keyboard.Json");
}

TEST(DeviceTypeTableTest, ModelsAreFoundByTheirCommandInterface)
{
    // The result is a row index in the device type table, looked up by vendor and product id,
    // device kind and interface role.
    EXPECT_EQ(findDeviceTypeRow(0x320F, 0x5055, DeviceKind::Keyboard, InterfaceRole::Command), 1u);
    EXPECT_EQ(findDeviceTypeRow(0x0C76, 0x1630, DeviceKind::Headset, InterfaceRole::Command), 3u);
    // The receivers have no row of their own, and event interfaces create no device object.
    EXPECT_EQ(findDeviceTypeRow(0x320F, 0x50EC, DeviceKind::KeyboardReceiver, InterfaceRole::Command), std::nullopt);
    EXPECT_EQ(findDeviceTypeRow(0x320F, 0x5055, DeviceKind::Keyboard, InterfaceRole::Event), std::nullopt);
}

}  // namespace
}  // namespace norvane

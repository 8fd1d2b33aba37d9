/*
 * Tests CMpDevicePowerUI, built from power.xml, which reads a power record of bytes and updates
 * its subcontrols. Byte 0 gives the percentage text and the bar. Byte 1 picks the state picture,
 * and byte 3 set with byte 1 at 1 hides the bar and shows the wireless mark. For kind 3, byte 5
 * picks the phone type. A missing subcontrol makes the update change nothing.
 */
#include "controls_test_support.h"

#include "controls/mp_device_power_ui.h"
#include "ui/progress.h"

#include <array>

namespace norvane::test {
namespace {

class MpDevicePowerTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        auto built = window.buildControl(QStringLiteral("power.xml"));
        ASSERT_NE(dynamic_cast<CMpDevicePowerUI*>(built.get()), nullptr);
        power = static_cast<CMpDevicePowerUI*>(window.host().add(std::move(built)));
    }

    // Returns the named subcontrol by reference.
    ui::Control& sub(const char* name) { return *power->findControl(QLatin1String(name)); }
    ui::Progress& progress() { return *power->find<ui::Progress>(QStringLiteral("device_Power_progress")); }

    CMpDevicePowerUI* power = nullptr;
};

TEST_F(MpDevicePowerTest, ShowsBatteryAndPowerState)
{
    power->setKindRole(2, 0);
    const std::array<uint8_t, 6> charging{37, 1, 0, 0, 0, 0};
    power->showPowerStatus(charging.data(), charging.size());
    EXPECT_EQ(sub("device_power_value").text(), QStringLiteral("37%"));
    // The bar holds 100 minus the percentage: 37 gives 63.
    EXPECT_EQ(progress().value(), 63);
    EXPECT_TRUE(progress().isVisible());
    EXPECT_EQ(sub("device_power_status").bkImage(), QStringLiteral("file='power/powering.png'"));
    EXPECT_FALSE(sub("device_wuxian_logo").isVisible());

    // Charging through the receiver hides the bar and shows the wireless mark.
    const std::array<uint8_t, 6> chargingOnReceiver{80, 1, 0, 1, 0, 0};
    power->showPowerStatus(chargingOnReceiver.data(), chargingOnReceiver.size());
    EXPECT_FALSE(progress().isVisible());
    EXPECT_TRUE(sub("device_wuxian_logo").isVisible());

    const std::array<uint8_t, 6> onBattery{80, 2, 0, 1, 0, 0};
    power->showPowerStatus(onBattery.data(), onBattery.size());
    EXPECT_TRUE(progress().isVisible());
    EXPECT_EQ(sub("device_power_status").bkImage(), QStringLiteral("file='power/power.png'"));

    // An unknown power state leaves the bar and the state picture as they are.
    const std::array<uint8_t, 6> unknown{50, 7, 0, 0, 0, 0};
    // The value 7 changes neither the state picture nor the bar's visibility. The bar's value
    // still follows byte 0: 50 gives 100 − 50 = 50.
    power->showPowerStatus(unknown.data(), unknown.size());
    EXPECT_EQ(progress().value(), 50);
    EXPECT_EQ(sub("device_power_status").bkImage(), QStringLiteral("file='power/power.png'"));
}

TEST_F(MpDevicePowerTest, PhoneTypeOnAMousePadOnly)
{
    struct Case {
        std::vector<uint8_t> record;
        const char* text;
    };
    // Byte 5 names the phone type. The text and the picture file both come from that one name, and
    // 9 falls to no device.
    const Case cases[] = {
        {{90, 0, 0, 0, 0, 1}, "Phone_type_iphone"},
        {{90, 0, 0, 0, 0, 2}, "Phone_type_samsung"},
        {{90, 0, 0, 0, 0, 3}, "Phone_type_other"},
        {{90, 0, 0, 0, 0, 9}, "Phone_type_no_device"},
        // A short record counts its missing bytes as 0.
        {{90, 0, 0}, "Phone_type_no_device"},
    };
    power->setKindRole(3, 0);
    for (const Case& c : cases) {
        power->showPowerStatus(c.record.data(), c.record.size());
        EXPECT_EQ(sub("device_phone_type").rawText(), QLatin1String(c.text));
        EXPECT_EQ(sub("device_phone_type").bkImage(), QStringLiteral("file='power/%1.png'").arg(QLatin1String(c.text)));
    }
    // A mouse pad leaves the wireless mark as it is.
    sub("device_wuxian_logo").setVisible(false);
    const std::array<uint8_t, 6> onReceiver{90, 0, 0, 1, 0, 1};
    power->showPowerStatus(onReceiver.data(), onReceiver.size());
    EXPECT_FALSE(sub("device_wuxian_logo").isVisible());

    // Kind 1 is not a mouse pad, so the phone type text stays empty.
    power->setKindRole(1, 0);
    sub("device_phone_type").setText(QString());
    power->showPowerStatus(onReceiver.data(), onReceiver.size());
    EXPECT_TRUE(sub("device_phone_type").rawText().isEmpty());
}

TEST_F(MpDevicePowerTest, StatusAreaFollowsTheDevice)
{
    // The status area is the device_power_Layout container, shown or hidden as a whole.
    power->setStatusAreaVisible(false);
    EXPECT_FALSE(sub("device_power_Layout").isVisible());
    power->setStatusAreaVisible(true);
    EXPECT_TRUE(sub("device_power_Layout").isVisible());
}

TEST_F(MpDevicePowerTest, ShowsNothingWhenASubControlIsMissing)
{
    auto* layout = power->find<ui::Container>(QStringLiteral("device_power_Layout"));
    // With the phone-type control gone, the whole update is skipped: the value text stays empty
    // and the bar stays at 0.
    layout->remove(&sub("device_phone_type"));
    const std::array<uint8_t, 6> record{37, 0, 0, 0, 0, 0};
    power->showPowerStatus(record.data(), record.size());
    EXPECT_TRUE(sub("device_power_value").rawText().isEmpty());
    EXPECT_EQ(progress().value(), 0);
}

}  // namespace
}  // namespace norvane::test

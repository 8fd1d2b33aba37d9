/*
 * Holds the two parallel tables for the four device models, and finds a model's row from the
 * identity of one of its interfaces. Row r of kDeviceTypeTable and row r of kDevicePageTable
 * describe the same model, so the row number that findDeviceTypeRow returns indexes both.
 */
#include "models/device_type_tables.h"

namespace norvane {
namespace {

// Every row shares these three names: the option skin, the tab header control and the power switch
// control.
constexpr std::string_view kOptionXml = "XML/CustomControlXML/DeviceOption.xml";
constexpr std::string_view kTabHeader = "tab_header_device";
constexpr std::string_view kPowerSwitch = "device_power_switch";

}  // namespace

const std::array<DeviceTypeEntry, kDeviceModelCount> kDeviceTypeTable = {{
    {kOptionXml, kTabHeader, kPowerSwitch, "mouse", 0, 0, 0, 1, 0x320F, 0x50EF, DeviceKind::Mouse,
     InterfaceRole::Command},
    {kOptionXml, kTabHeader, kPowerSwitch, "keyboard", 1, 1, -1, 0, 0x320F, 0x5055, DeviceKind::Keyboard,
     InterfaceRole::Command},
    {kOptionXml, kTabHeader, kPowerSwitch, "MousePad", 2, 2, 1, 2, 0x320F, 0x1004, DeviceKind::MousePad,
     InterfaceRole::Command},
    {kOptionXml, kTabHeader, kPowerSwitch, "HD", 3, 3, -1, 3, 0x0C76, 0x1630, DeviceKind::Headset,
     InterfaceRole::Command},
}};

// The keyboard row has 170 LEDs and 170 key buttons, which matches keyNumberCount. The mouse row
// is the only one with hasStatus set, so only the mouse gets the periodic status timer.
const std::array<DevicePageEntry, kDeviceModelCount> kDevicePageTable = {{
    {15, 11, true, -1, "XML/DeviceXml/mousedevice.xml", "zelmo_light"},
    {170, 170, false, -1, "XML/DeviceXml/keyboarddevice.xml", "zelmo_light"},
    {15, 0, false, -1, "XML/DeviceXml/mousepaddevice.xml", "zelmo_light"},
    {13, 0, false, -1, "XML/DeviceXml/vi6533device.xml", "zelmo_light"},
}};

// This is a linear scan that returns the first row whose vendor, product, kind and role all match.
// The four rows have distinct vendor and product pairs, so at most one row can match.
std::optional<size_t> findDeviceTypeRow(uint16_t vendorId, uint16_t productId, DeviceKind kind, InterfaceRole role)
{
    for (size_t row = 0; row < kDeviceTypeTable.size(); ++row) {
        const DeviceTypeEntry& entry = kDeviceTypeTable[row];
        if (entry.vendorId == vendorId && entry.productId == productId && entry.kind == kind && entry.role == role) {
            return row;
        }
    }
    return std::nullopt;
}

}  // namespace norvane

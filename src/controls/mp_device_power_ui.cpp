/*
 * Fills the power page from a raw status record. The bytes are copied into a zeroed buffer, then
 * battery, power state, link and, for the mouse-pad kind, a phone type are read from fixed offsets
 * and set on the skin's sub-controls. setKindRole should come first, since the kind decides
 * whether the wireless mark and phone type are touched.
 */
#include "controls/mp_device_power_ui.h"

#include "ui/progress.h"

#include <algorithm>
#include <array>

namespace norvane {
namespace {

struct PhoneType {
    const char* text;
    const char* image;
};

// Indexed by the phone-type byte of the record; an index past the end falls back to the first
// entry.
constexpr std::array<PhoneType, 4> kPhoneTypes = {{
    {"Phone_type_no_device", "file='power/Phone_type_no_device.png'"},
    {"Phone_type_iphone", "file='power/Phone_type_iphone.png'"},
    {"Phone_type_samsung", "file='power/Phone_type_samsung.png'"},
    {"Phone_type_other", "file='power/Phone_type_other.png'"},
}};

// Compared against kind_ as set by setKindRole.
constexpr int kKeyboard = 1;
constexpr int kMouse = 2;
constexpr int kMousePad = 3;

}  // namespace

void CMpDevicePowerUI::setKindRole(int kind, int role)
{
    kind_ = kind;
    role_ = role;
}

void CMpDevicePowerUI::setStatusAreaVisible(bool visible)
{
    if (Control* area = findControl(QStringLiteral("device_power_Layout"))) area->setVisible(visible);
}

void CMpDevicePowerUI::showPowerStatus(const uint8_t* bytes, size_t length)
{
    Control* value = findControl(QStringLiteral("device_power_value"));
    Control* wireless = findControl(QStringLiteral("device_wuxian_logo"));
    auto* progress = find<ui::Progress>(QStringLiteral("device_Power_progress"));
    Control* status = findControl(QStringLiteral("device_power_status"));
    Control* phone = findControl(QStringLiteral("device_phone_type"));
    if (value == nullptr || wireless == nullptr || progress == nullptr || status == nullptr || phone == nullptr) return;

    // Zero-filled, so a null or short input reads as 0 past its end: length 2 leaves record[3] at
    // 0, so onReceiver is false.
    std::array<uint8_t, kMaxStatusBytes> record{};
    if (bytes != nullptr) std::copy_n(bytes, std::min(length, record.size()), record.begin());
    const int battery = record[0];
    const bool onReceiver = record[3] != 0;

    // The progress gets the complement of the battery: 80 gives 20.
    progress->setValue(100 - battery);
    value->setText(QStringLiteral("%1%").arg(battery));
    if (kind_ == kKeyboard || kind_ == kMouse) wireless->setVisible(onReceiver);
    // Any other state byte leaves the progress visibility and status image as they were.
    switch (record[1]) {
    case 0:
        progress->setVisible(true);
        status->setBkImage(QStringLiteral("file='power/powered.png'"));
        break;
    case 1:
        progress->setVisible(!onReceiver);
        status->setBkImage(QStringLiteral("file='power/powering.png'"));
        break;
    case 2:
        progress->setVisible(true);
        status->setBkImage(QStringLiteral("file='power/power.png'"));
        break;
    default:
        break;
    }
    if (kind_ == kMousePad) {
        const uint8_t type = record[5];
        const PhoneType& shown = type < kPhoneTypes.size() ? kPhoneTypes[type] : kPhoneTypes[0];
        phone->setText(QLatin1String(shown.text));
        phone->setBkImage(QLatin1String(shown.image));
    }
}

}  // namespace norvane

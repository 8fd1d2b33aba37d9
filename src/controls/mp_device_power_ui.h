#pragma once

#include "ui/container.h"

#include <cstddef>
#include <cstdint>

namespace norvane {

// The wireless power page of a device model: battery level as text and progress, power state,
// wireless mark and, on a mouse pad, the attached phone. Its skin holds "device_power_Layout"
// around the sub-controls "device_power_value", "device_wuxian_logo", "device_Power_progress",
// "device_power_status" and "device_phone_type".
class CMpDevicePowerUI : public ui::HorizontalLayout {
public:
    static constexpr size_t kMaxStatusBytes = 64;

    QString className() const override { return QStringLiteral("MpDevicePower"); }

    void setKindRole(int kind, int role);
    int kind() const { return kind_; }
    int role() const { return role_; }

    // Shows or hides "device_power_Layout": only devices with a status record have anything to show.
    void setStatusAreaVisible(bool visible);
    // Shows a status record (battery %, power state, link, page value, phone type); at most
    // kMaxStatusBytes are taken and missing bytes count as 0. Nothing happens when one of the
    // sub-controls is missing from the skin.
    void showPowerStatus(const uint8_t* bytes, size_t length);

private:
    int kind_ = 0;
    int role_ = 0;
};

}  // namespace norvane

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "device/command_channel.h"

namespace norvane {

// The device's status record: 6 bytes at address 0, read with ReadStatus.
struct StatusRecord {
    static constexpr size_t kSize = 6;

    std::array<uint8_t, kSize> bytes{};

    uint8_t batteryPercent() const { return bytes[0]; }
    // 0 powered, 1 charging, 2 on battery.
    uint8_t powerState() const { return bytes[1]; }
    // 1 through the receiver, 0 on the direct link (set by readStatusRecord, not by the device).
    uint8_t link() const { return bytes[3]; }
    // Passed on to the device page window.
    uint8_t pageValue() const { return bytes[4]; }
    // Mouse pad: attached phone type 1, 2 or 3; anything else none.
    uint8_t phoneType() const { return bytes[5]; }
};

// ReadStatus of the record; on success byte 3 tells the link the channel uses.
int readStatusRecord(CommandChannel& channel, StatusRecord& record);

}  // namespace norvane

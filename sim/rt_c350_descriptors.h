#pragma once

#include <cstdint>
#include <vector>

namespace norvane::sim {

// Report descriptors of the keyboard's two USB interfaces, as its firmware reports them.
// Interface 0: the ordinary boot keyboard (one collection, no report ids).
const std::vector<uint8_t>& bootKeyboardDescriptor();

// Interface 1 of the keyboard and of its receiver, four top-level collections:
//   1 system control (report id 1), 2 key bitmap (report id 2),
//   3 consumer control (report id 3, one 16-bit array slot: the event code),
//   4 vendor page 0xFF1C usage 0x92 (report id 4, 63 bytes in and out: the command reports).
const std::vector<uint8_t>& vendorInterfaceDescriptor();

inline constexpr uint8_t kSystemControlReportId = 1;
inline constexpr uint8_t kKeyBitmapReportId = 2;
inline constexpr uint8_t kConsumerReportId = 3;
inline constexpr uint8_t kCommandReportId = 4;

}  // namespace norvane::sim

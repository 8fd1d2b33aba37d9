#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace norvane::sim {

// The two ways the host reaches the one keyboard: its USB cable, or its 2.4 GHz receiver.
enum class Link { Wired, Receiver };

// A command request or reply on the vendor collection: report id 4 and 63 bytes.
inline constexpr size_t kCommandReportSize = 64;
using CommandReport = std::array<uint8_t, kCommandReportSize>;

}  // namespace norvane::sim

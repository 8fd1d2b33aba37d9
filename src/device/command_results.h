#pragma once

namespace norvane {

// Result codes of transactions and command builders (signed 32-bit).
inline constexpr int kCommandOk = 1;
// The channel is not opened, no reply arrived in time, or the read was cancelled or failed.
inline constexpr int kCommandNoReply = 0;
inline constexpr int kCommandWriteFailed = -1;
// Through the receiver only: the keyboard behind it cannot be reached.
inline constexpr int kCommandReceiverUnreachable = -101;
// Reply byte 7 was 0xFF / 0xFE.
inline constexpr int kCommandDeviceFailed = -102;
inline constexpr int kCommandDeviceRejected = -103;
// A key table write for an onboard profile other than 0.
inline constexpr int kCommandWrongProfile = -201;

}  // namespace norvane

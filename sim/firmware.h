#pragma once

#include <cstdint>

#include "sim/keyboard_link.h"
#include "sim/keyboard_memory.h"

namespace norvane::sim {

// Reply status byte (byte 7).
inline constexpr uint8_t kStatusOk = 0x00;
inline constexpr uint8_t kStatusRejected = 0xFE;
inline constexpr uint8_t kStatusFailed = 0xFF;

// What the firmware puts in byte 8 of a QueryReceiverLink reply while it can be reached.
inline constexpr uint8_t kLinkUp = 0xFF;

// Sum of bytes 3..63, low 16 bits: what bytes 1-2 of a request must hold.
uint16_t checksumOf(const CommandReport& report);

// A reply echoing bytes 0-6 of the request, with the given status and no data.
CommandReport echoReply(const CommandReport& request, uint8_t status);

// Carries out one command report on the keyboard's memory, as the firmware does, and returns its
// reply. A request with a wrong checksum, an unknown command, a payload over 56 bytes or a range
// outside the addressed area changes nothing and is answered with status 0xFF.
CommandReport answerCommand(KeyboardMemory& memory, const CommandReport& request, Link link);

}  // namespace norvane::sim

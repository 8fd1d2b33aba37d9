#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/command_channel.h"
#include "device/device_info_block.h"

namespace norvane {

// One event of a macro as the keyboard's macro memory holds it.
struct MacroImageEvent {
    uint16_t delay = 0;
    uint8_t type = 0;  // low 7 bits are kept
    bool down = false;
    uint8_t button = 0;
};

// The macros that key assignments refer to, in the order of their index in the image.
using MacroImageList = std::vector<std::vector<MacroImageEvent>>;

// 16 header bytes + 6 per macro (offset and record header) + 4 per event.
size_t macroImageSize(const MacroImageList& macros);

// The image: signature 0xAA 0x55, total length, macro count, 10 reserved bytes, the offset of every
// record, then per macro its event count, 2 zero bytes and its events (delay, type with bit 7 set
// when down, button). All numbers little-endian. Empty when the image would exceed 65535 bytes,
// which its 16-bit fields cannot describe (no keyboard holds that much).
std::vector<uint8_t> buildMacroImage(const MacroImageList& macros);

// Writes the macros' image into the keyboard's macro memory: BeginConfig, WriteMacroImage (when
// the channel is opened), EndConfig. An image larger than the keyboard's capacity is not sent; the
// result is then the number of events that would have to go, (size - capacity) / 4 + 1. Otherwise
// 0 when written or when the channel is not opened, -1 when the write failed.
int sendMacroImage(CommandChannel& channel, const DeviceInfoBlock& info, const MacroImageList& macros);

}  // namespace norvane

#pragma once

#include <cstdint>
#include <span>

#include "device/command_channel.h"
#include "device/device_info_block.h"
#include "device/device_tables.h"

namespace norvane {

// One builder per device command. Each fills the command's packets, splits its data into chunks of
// the channel's chunk size (56 bytes direct, 24 through the receiver), sends every packet under the
// command's lock and copies returned data out. Results: 1 success; 0, -1, -101 from the
// transaction; -102 / -103 for device status 0xFF / 0xFE in reply byte 7; -201 for a key table
// of a profile other than 0. The first failing packet ends a builder; packets already sent stay
// applied on the device.

inline constexpr uint16_t kCustomColourGroupStride = 512;
// Groups lie at group × 512 in the 16-bit address space, so a keyboard has at most 128 of them.
inline constexpr unsigned kMaxCustomColourGroups = 0x10000 / kCustomColourGroupStride;

int BeginConfig(CommandChannel& channel);
// Pauses 10 ms first so that the keyboard has taken the last write.
int EndConfig(CommandChannel& channel, int ignored = 0);
int ReadDeviceInfo(CommandChannel& channel, DeviceInfoBlock& info);

// Settings area: byte 0 active profile, then a ProfileSettingsBlock per profile.
int ReadSettingsBlock(CommandChannel& channel, std::span<uint8_t> out, uint16_t address);
int WriteSettingsBlock(CommandChannel& channel, std::span<const uint8_t> data, uint16_t address);

// Table-size bytes (see CommandChannel::setTableSize) from or to address 0.
int ReadKeyTable(CommandChannel& channel, KeyTable& table);
int WriteKeyTable(CommandChannel& channel, const KeyTable& table, int profile);
int WriteSecondKeyTable(CommandChannel& channel, const KeyTable& table, int profile);
// Table size ÷ 3 bytes: one LED index per key position.
int ReadLedTable(CommandChannel& channel, LedTable& table);

// The colours of a custom colour group at group × stride. A group whose data would run past the
// 16-bit addresses sends nothing and gives -1.
int ReadCustomColours(CommandChannel& channel, std::span<uint8_t> out, uint8_t group,
                      uint16_t groupStride = kCustomColourGroupStride);
int WriteCustomColours(CommandChannel& channel, std::span<const uint8_t> data, uint8_t group,
                       uint16_t groupStride = kCustomColourGroupStride);

// A light frame of the software-driven modes. Never waits for configuration traffic: a packet is
// dropped (and counted as sent) while another transaction runs on the channel.
int StreamLightFrame(CommandChannel& channel, std::span<const uint8_t> frame);

int WriteMacroImage(CommandChannel& channel, std::span<const uint8_t> image);
// Always in 56-byte chunks and without a builder lock.
int WriteMacroImageUnlocked(CommandChannel& channel, std::span<const uint8_t> image);

// One packet: at most 56 bytes from address.
int ReadStatus(CommandChannel& channel, std::span<uint8_t> out, uint16_t address);
int HostLightingOn(CommandChannel& channel);

// True when the keyboard can be reached: always on the direct link (nothing is sent); through the
// receiver when it answers with 0xFF in reply byte 8 and no status error.
bool QueryReceiverLink(CommandChannel& channel);

}  // namespace norvane

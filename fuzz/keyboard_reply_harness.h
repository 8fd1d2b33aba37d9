#pragma once

#include "device/hid_backend.h"

#include <cstdint>
#include <string>

namespace norvane::fuzz {

// What the harness does, from the first byte of an input.
inline constexpr uint8_t kThroughReceiver = 0x01;
// The device object's own table read (it closes its configuration session with a 10 ms pause, so
// only some inputs take it); otherwise the same commands are sent by the builders directly.
inline constexpr uint8_t kDeviceTableRead = 0x02;

// Opens the keyboard's command channel on the backend as the main window does and runs what reads
// the keyboard's replies: the tables and the key maps built from them, the settings block, the
// custom colours of the group it names, the receiver link and the status record. Aborts when
// anything read breaks a rule the program relies on. folder: an empty folder for the device's
// files.
void exerciseKeyboardReplies(HidBackend& backend, const std::string& folder, uint8_t flags);

}  // namespace norvane::fuzz

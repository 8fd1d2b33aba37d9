#pragma once

#include "device/hid_backend.h"

namespace norvane::ctl {

// Reads the keyboard's information block, the settings block of profile 0, the key table and the
// LED table over its command interface (the cable when plugged, else the receiver) and prints
// them.
int runInfo(HidBackend& backend);

}  // namespace norvane::ctl

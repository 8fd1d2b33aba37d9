#pragma once

#include "device/hid_backend.h"

namespace norvane::ctl {

// Prints the supported interfaces present, one line each: slot, kind, role, link and path.
int runList(HidBackend& backend);

}  // namespace norvane::ctl

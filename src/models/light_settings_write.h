#pragma once

#include "profiles/profile_records.h"

namespace norvane {

class CMovantisUSBDevice;

// Applies new light settings as the lighting editor does: the device's lighting is no longer
// paused for the shared effect, the settings go into its profile (saved) and to the device, and
// its lighting restarts from them. Returns the settings write's result (1 written).
int storeAndWriteLightSettings(CMovantisUSBDevice& device, const LightInfo& light);

}  // namespace norvane

#pragma once

#include "models/openrgb/controller_description.h"

#include <cstdint>

namespace norvane::openrgb {

// A client's choice of settings for a mode the server described: the name, value, flags and
// ranges stay the server's; speed, brightness, direction, colour source and mode colours are the
// client's where the mode's flags allow them and they lie inside the ranges (speed and brightness
// clamped), the server's otherwise. The brightness travels only from protocol version 3 on.
ModeDescription acceptModeSettings(const ModeDescription& advertised, const ModeDescription& requested, uint32_t version);

}  // namespace norvane::openrgb

/*
 * Decides which of a client's requested mode settings the server keeps. acceptModeSettings starts
 * from a copy of the advertised mode, then copies over each requested setting only where the
 * advertised flags allow it, using the helpers below to clamp speed and brightness and to check
 * direction and colour source.
 */
#include "models/openrgb/mode_settings.h"

#include <algorithm>

namespace norvane::openrgb {
namespace {

constexpr uint32_t kBrightnessSince = 3;

// Either order of the bounds: some devices have inverted scales.
uint32_t clampBetween(uint32_t value, uint32_t first, uint32_t second)
{
    // Example: bounds 100 and 0 clamp a requested 150 to 100, just as bounds 0 and 100 do.
    return std::clamp(value, std::min(first, second), std::max(first, second));
}

bool directionAllowed(uint32_t flags, uint32_t direction)
{
    switch (direction) {
    case kDirectionLeft:
    case kDirectionRight:
        return (flags & kModeHasDirectionLeftRight) != 0;
    case kDirectionUp:
    case kDirectionDown:
        return (flags & kModeHasDirectionUpDown) != 0;
    default:
        return (flags & kModeHasDirectionHorizontalVertical) != 0 && direction <= 5;
    }
}

bool colourModeAllowed(uint32_t flags, uint32_t colourMode)
{
    switch (colourMode) {
    case kColourModeNone:
        // None is accepted only for a mode that offers no colour source at all.
        return (flags & (kModeHasPerLedColour | kModeHasModeSpecificColour | kModeHasRandomColour)) == 0;
    case kColourModePerLed:
        return (flags & kModeHasPerLedColour) != 0;
    case kColourModeModeSpecific:
        return (flags & kModeHasModeSpecificColour) != 0;
    case kColourModeRandom:
        return (flags & kModeHasRandomColour) != 0;
    default:
        return false;
    }
}

}  // namespace

ModeDescription acceptModeSettings(const ModeDescription& advertised, const ModeDescription& requested, uint32_t version)
{
    // A setting that the checks below refuse keeps its advertised value, so one bad setting does
    // not fail the whole change.
    ModeDescription accepted = advertised;
    const uint32_t flags = advertised.flags;
    if ((flags & kModeHasSpeed) != 0) {
        accepted.speed = clampBetween(requested.speed, advertised.speedMin, advertised.speedMax);
    }
    // Brightness below kBrightnessSince is left at the advertised value even when the flag allows
    // it.
    if ((flags & kModeHasBrightness) != 0 && version >= kBrightnessSince) {
        accepted.brightness = clampBetween(requested.brightness, advertised.brightnessMin, advertised.brightnessMax);
    }
    if (directionAllowed(flags, requested.direction)) accepted.direction = requested.direction;
    if (colourModeAllowed(flags, requested.colourMode)) accepted.colourMode = requested.colourMode;
    // Mode colours are replaced as a whole list, and only when their count lies within
    // coloursMin..coloursMax; with bounds 1..2, three requested colours leave the advertised ones
    // in place.
    if ((flags & kModeHasModeSpecificColour) != 0 && requested.colours.size() >= advertised.coloursMin &&
        requested.colours.size() <= advertised.coloursMax) {
        accepted.colours = requested.colours;
    }
    return accepted;
}

}  // namespace norvane::openrgb

#pragma once

#include "editors/light_colour_rules.h"
#include "profiles/profile_records.h"

#include <cstdint>

namespace norvane {

// The music-reactive light has a background and a foreground colour; its page edits one of them
// at a time: the foreground while ColorTypeFlags is 1, the background while it is 0.
constexpr bool editsForeground(const AudioLightInfo& info)
{
    return info.colorTypeFlags != 0;
}
RgbColour editedAudioColour(const AudioLightInfo& info);

// The colour type after the user changed one of the two colour checks: the check that became
// selected wins ("audio_BkColor_check" → 0, "audio_FgColor_check" → 1); otherwise it stays.
uint8_t colourTypeAfterChecks(uint8_t current, bool backgroundSelected, bool foregroundSelected);

// How a colour reached the audio page.
enum class AudioColourSource {
    ColourButton,  // taken from the page's colour button along with the other fields
    Palette,       // "deng_audioColor_Pallet"
    Option,        // "audiocolor_option_" n
    Edit,          // "deng_audioedit_R", "_G", "_B"
};

// The colour stored into the colour being edited. A foreground colour chosen by the user ends the
// multicolour choice; from the palette only when it differs from the foreground it replaces.
AudioLightInfo withAudioColour(AudioLightInfo info, const RgbColour& colour, AudioColourSource source);

// "Close_bkColor_btn": the background goes dark.
AudioLightInfo withoutBackground(AudioLightInfo info);

}  // namespace norvane

/*
 * Applies the audio page's colour edits to an AudioLightInfo, sending each change to the
 * foreground or background according to colorTypeFlags.
 */
#include "editors/audio_light_rules.h"

namespace norvane {

RgbColour editedAudioColour(const AudioLightInfo& info)
{
    return editsForeground(info) ? RgbColour{info.fgColorR, info.fgColorG, info.fgColorB}
                                 : RgbColour{info.bkColorR, info.bkColorG, info.bkColorB};
}

uint8_t colourTypeAfterChecks(uint8_t current, bool backgroundSelected, bool foregroundSelected)
{
    // Example: current 1 with the background check selected gives 0; current 0 with the foreground
    // check gives 1; a check for the colour already edited changes nothing.
    if (current != 0 && backgroundSelected) return 0;
    if (current == 0 && foregroundSelected) return 1;
    return current;
}

AudioLightInfo withAudioColour(AudioLightInfo info, const RgbColour& colour, AudioColourSource source)
{
    if (!editsForeground(info)) {
        info.bkColorR = colour.red;
        info.bkColorG = colour.green;
        info.bkColorB = colour.blue;
        return info;
    }
    // changed compares with the foreground before it is overwritten; a background edit never
    // touches sevenColorFlags, and neither does a ColourButton colour.
    const bool changed = editedAudioColour(info) != colour;
    if (source == AudioColourSource::Option || source == AudioColourSource::Edit ||
        (source == AudioColourSource::Palette && changed)) {
        info.sevenColorFlags = 0;
    }
    info.fgColorR = colour.red;
    info.fgColorG = colour.green;
    info.fgColorB = colour.blue;
    return info;
}

AudioLightInfo withoutBackground(AudioLightInfo info)
{
    info.bkColorR = 0;
    info.bkColorG = 0;
    info.bkColorB = 0;
    return info;
}

}  // namespace norvane

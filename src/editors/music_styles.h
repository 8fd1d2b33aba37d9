#pragma once

#include <json/value.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

inline constexpr size_t kMusicStyleCount = 4;

// The music styles of the music-reactive light: four named colours (red, green and blue, each 0..9
// as the music window edits them) and the one chosen. A new record is all zero with empty names.
struct MusicStyleSet {
    struct Colour {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;

        friend bool operator==(const Colour&, const Colour&) = default;
    };

    uint8_t selectedStyle = 0;
    std::array<std::string, kMusicStyleCount> names;
    std::array<Colour, kMusicStyleCount> colours;

    friend bool operator==(const MusicStyleSet&, const MusicStyleSet&) = default;
};

// "第一组" … "第四组", the names of styles 0..3 when the user gives none.
std::string_view defaultMusicStyleName(size_t style);

// The record in the "AudioLightInfo" member of the audio light document ("Device" of
// "AudioFile.json"). Numbers keep their low 8 bits; a missing key, or a document or member that is
// not an object, reads as 0 or an empty name.
MusicStyleSet readMusicStyles(const Json::Value& audioLightDocument);
// Replaces the document's "AudioLightInfo" with the record's 17 keys; a document that is not an
// object becomes one.
void writeMusicStyles(Json::Value& audioLightDocument, const MusicStyleSet& styles);

// The colour of the chosen style for the capture program: red, green and blue as three 32-bit
// little-endian values, then zeros, 40 bytes in all. A green of 0 goes as 1. None when the chosen
// style is not one of the four: the record has no colour for it.
std::optional<std::vector<uint8_t>> styleColourPayload(const MusicStyleSet& styles);

}  // namespace norvane

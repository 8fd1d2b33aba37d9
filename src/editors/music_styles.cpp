/*
 * Translates the music styles between the "AudioLightInfo" object of a JSON document and a
 * MusicStyleSet, and packs the chosen style's colour for the capture program. Reading looks keys
 * up without adding them and keeps only the low byte of each number. Writing builds the whole
 * member anew from the record, so keys it does not know are dropped. The key tables are indexed by
 * style, so style n reads and writes the nth entry of each.
 */
#include "editors/music_styles.h"

#include "audio_record/audio_record_protocol.h"
#include "platform/json_scalar_access.h"
#include "profiles/json_value_access.h"

namespace norvane {
namespace {

constexpr const char* kStylesMember = "AudioLightInfo";
constexpr const char* kSelectedKey = "nAudioStyle";
constexpr std::array<const char*, kMusicStyleCount> kNameKeys = {"nStyleName1", "nStyleName2", "nStyleName3", "nStyleName4"};
// Red, green and blue keys of styles 0..3.
constexpr std::array<std::array<const char*, 3>, kMusicStyleCount> kColourKeys = {{
    {"nStyleR0", "nStyleG0", "nStyleB0"},
    {"nStyleR1", "nStyleG1", "nStyleB1"},
    {"nStyleR2", "nStyleG2", "nStyleB2"},
    {"nStyleR3", "nStyleG3", "nStyleB3"},
}};
constexpr std::array<std::string_view, kMusicStyleCount> kDefaultNames = {"第一组", "第二组", "第三组", "第四组"};

// The member of an object, or null for a missing member or a value that is no object.
const Json::Value& memberOf(const Json::Value& parent, const char* key)
{
    // A static null lets the function return a reference that stays valid after the call for any
    // missing member.
    static const Json::Value none;
    if (!parent.isObject()) return none;
    const Json::Value* member = parent.find(key, key + std::char_traits<char>::length(key));
    return member != nullptr ? *member : none;
}

uint8_t lowByte(const Json::Value& value)
{
    // A value of 300 reads as 44, since 300 & 0xFF is 44.
    return static_cast<uint8_t>(readInteger(value) & 0xFF);
}

void appendLittleEndian(std::vector<uint8_t>& bytes, int32_t value)
{
    const auto word = static_cast<uint32_t>(value);
    // Lowest byte first: 258 goes out as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
}

}  // namespace

std::string_view defaultMusicStyleName(size_t style)
{
    return style < kDefaultNames.size() ? kDefaultNames[style] : std::string_view();
}

MusicStyleSet readMusicStyles(const Json::Value& audioLightDocument)
{
    MusicStyleSet styles;
    const Json::Value& info = memberOf(audioLightDocument, kStylesMember);
    if (!info.isObject()) return styles;
    styles.selectedStyle = lowByte(memberOf(info, kSelectedKey));
    for (size_t style = 0; style < kMusicStyleCount; ++style) {
        styles.names[style] = readText(memberOf(info, kNameKeys[style]));
        styles.colours[style] = {lowByte(memberOf(info, kColourKeys[style][0])), lowByte(memberOf(info, kColourKeys[style][1])),
                                 lowByte(memberOf(info, kColourKeys[style][2]))};
    }
    return styles;
}

void writeMusicStyles(Json::Value& audioLightDocument, const MusicStyleSet& styles)
{
    Json::Value info(Json::objectValue);
    info[kSelectedKey] = styles.selectedStyle;
    for (size_t style = 0; style < kMusicStyleCount; ++style) {
        info[kNameKeys[style]] = styles.names[style];
        const MusicStyleSet::Colour& colour = styles.colours[style];
        info[kColourKeys[style][0]] = colour.red;
        info[kColourKeys[style][1]] = colour.green;
        info[kColourKeys[style][2]] = colour.blue;
    }
    writableMember(audioLightDocument, kStylesMember) = std::move(info);
}

std::optional<std::vector<uint8_t>> styleColourPayload(const MusicStyleSet& styles)
{
    // The index is checked before it is used on the four colours, so a selected style of 4 or more
    // gives no payload instead of reading past the array.
    if (styles.selectedStyle >= kMusicStyleCount) return std::nullopt;
    const MusicStyleSet::Colour& colour = styles.colours[styles.selectedStyle];
    std::vector<uint8_t> payload;
    payload.reserve(audio_record::kStyleColourBytes);
    appendLittleEndian(payload, colour.red);
    // Green alone never goes as 0; red and blue go as they are.
    appendLittleEndian(payload, colour.green == 0 ? 1 : colour.green);
    appendLittleEndian(payload, colour.blue);
    // Twelve bytes of colour are written; resize pads the rest up to kStyleColourBytes with zeros.
    payload.resize(audio_record::kStyleColourBytes, 0);
    return payload;
}

}  // namespace norvane

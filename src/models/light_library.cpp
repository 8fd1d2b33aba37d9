/*
 * Reads one device variant's mode list and effect names from parsed light-library JSON, and maps
 * between a mode's position in that list and its device code. Every lookup goes through member and
 * element, which return the null value when the value has the wrong type or the index is out of
 * range, so a malformed file gives nullopt. The three vectors of a LightModeList are pushed
 * together, so one index means the same mode in each.
 */
#include "models/light_library.h"

#include "profiles/json_value_access.h"

namespace norvane {
namespace {

// Only read, so lookups must not add members to the tree.
const Json::Value& member(const Json::Value& object, const char* key)
{
    return object.isObject() ? object[key] : Json::Value::nullSingleton();
}

const Json::Value& element(const Json::Value& array, Json::ArrayIndex index)
{
    // An index past the end gives null, e.g. variant 3 of a two-entry list, which the readers then
    // reject through isArray.
    return array.isArray() && index < array.size() ? array[index] : Json::Value::nullSingleton();
}

}  // namespace

std::optional<LightModeList> readLightModeList(const Json::Value& file, Json::ArrayIndex variant)
{
    const Json::Value& entries = element(member(file, "DefaultLightName"), variant);
    if (!entries.isArray()) return std::nullopt;

    LightModeList modes;
    for (Json::ArrayIndex index = 0; index < entries.size(); ++index) {
        const Json::Value& entry = entries[index];
        modes.names.push_back(readText(member(entry, "LightName")));
        // Any nonzero flag counts as visible.
        modes.visible.push_back(readFlag(member(entry, "visible")) != 0);
        // The integer is cut to its low 8 bits, so a value of 260 is stored as code 4.
        modes.codes.push_back(static_cast<uint8_t>(readInteger(member(entry, "value"))));
    }
    return modes;
}

std::optional<std::vector<std::string>> readLightEffectNames(const Json::Value& library, Json::ArrayIndex variant)
{
    const Json::Value& entries = element(member(library, "LightInfo"), variant);
    if (!entries.isArray()) return std::nullopt;

    std::vector<std::string> names;
    for (Json::ArrayIndex index = 0; index < entries.size(); ++index) {
        names.push_back(readText(member(entries[index], "LightName")));
    }
    return names;
}

std::optional<uint8_t> modeNumberOfCode(const LightModeList& modes, uint8_t code)
{
    // The position is returned as uint8_t, so the search stops after position 255. The first match
    // wins for duplicate codes: codes {5, 9, 5} searched for 5 give 0.
    for (size_t number = 0; number < modes.codes.size() && number <= UINT8_MAX; ++number) {
        if (modes.codes[number] == code) return static_cast<uint8_t>(number);
    }
    return std::nullopt;
}

std::optional<uint8_t> codeOfModeNumber(const LightModeList& modes, uint8_t modeNumber)
{
    // The mode number is used directly as an index: with three codes, 3 or more gives none.
    if (modeNumber >= modes.codes.size()) return std::nullopt;
    return modes.codes[modeNumber];
}

}  // namespace norvane

/*
 * Maps the keyboard-specific sections of a profile's JSON tree to typed values and back. The
 * "SystemStages" and group-index readers go through presentSection and fall back to defaults when
 * it yields nullptr. The colour reader and every setter go through the writable lookups, so
 * reading colours also creates the "CustomLightMode"/"LightColorInfo" path, the group and any
 * missing key entries in the tree.
 */
#include "profiles/keyboard_profiledata.h"

#include "profiles/json_value_access.h"

namespace norvane {
namespace {

std::uint16_t lowWord(Json::Value& object, const char* key)
{
    // Keeps only the low 16 bits of the stored integer, so a stored 65537 reads as 1.
    return static_cast<std::uint16_t>(readMemberInteger(object, key));
}

Json::Value colorValue(const LightColor& color)
{
    // Stored as an object of four members, the shape customLightMode reads back.
    Json::Value value(Json::objectValue);
    value["Red"] = color.red;
    value["Green"] = color.green;
    value["Blue"] = color.blue;
    value["Alpha"] = color.alpha;
    return value;
}

}  // namespace

SystemStages CKeyboardProfiledata::systemStages()
{
    Json::Value* section = presentSection("SystemStages");
    if (section == nullptr) return {};
    SystemStages stages;
    stages.repeat = lowWord(*section, "Repeat");
    stages.repeatDelay = lowWord(*section, "RepeatDelay");
    stages.key6Flag = lowWord(*section, "Key6Flag");
    stages.pollingRate = lowWord(*section, "PollingRate");
    stages.wFlag = lowWord(*section, "WFlag");
    stages.winFlag = lowWord(*section, "WinFlag");
    return stages;
}

void CKeyboardProfiledata::setSystemStages(const SystemStages& stages)
{
    Json::Value& section = writableMember(sectionTree(), "SystemStages");
    writableMember(section, "Repeat") = stages.repeat;
    writableMember(section, "RepeatDelay") = stages.repeatDelay;
    writableMember(section, "Key6Flag") = stages.key6Flag;
    writableMember(section, "PollingRate") = stages.pollingRate;
    writableMember(section, "WFlag") = stages.wFlag;
    writableMember(section, "WinFlag") = stages.winFlag;
}

Json::Value& CKeyboardProfiledata::colorGroup(Json::ArrayIndex group)
{
    // Groups below the requested one are padded with nulls, and a "CustomLightMode" that is not an
    // object or a "LightColorInfo" that is not an array is replaced.
    Json::Value& groups = writableMember(writableMember(sectionTree(), "CustomLightMode"), "LightColorInfo");
    return writableElement(groups, group);
}

std::vector<LightColor> CKeyboardProfiledata::customLightMode(Json::ArrayIndex group, Json::ArrayIndex keyCount)
{
    Json::Value& colors = colorGroup(group);
    std::vector<LightColor> result(keyCount);
    for (Json::ArrayIndex i = 0; i < keyCount; ++i) {
        Json::Value& color = writableElement(colors, i);
        // Any entry that is not an object, including the nulls that padding creates, is
        // overwritten with a default colour, and result[i] keeps its default.
        if (!color.isObject()) {
            color = colorValue(LightColor{});
            continue;
        }
        // Each channel is narrowed to 8 bits, so a stored 300 reads as 44.
        result[i] = LightColor{static_cast<std::uint8_t>(readMemberInteger(color, "Red")),
                               static_cast<std::uint8_t>(readMemberInteger(color, "Green")),
                               static_cast<std::uint8_t>(readMemberInteger(color, "Blue")),
                               static_cast<std::uint8_t>(readMemberInteger(color, "Alpha"))};
    }
    return result;
}

void CKeyboardProfiledata::setCustomLightMode(const std::vector<LightColor>& colors, Json::ArrayIndex group)
{
    Json::Value& stored = colorGroup(group);
    // Only the first colors.size() entries are overwritten, and a longer stored group keeps its
    // tail.
    for (Json::ArrayIndex i = 0; i < colors.size(); ++i) writableElement(stored, i) = colorValue(colors[i]);
}

int CKeyboardProfiledata::customLightModeGroupIndex()
{
    Json::Value* section = presentSection("CustomLightMode");
    return section == nullptr ? 0 : static_cast<int>(readMemberInteger(*section, "CustomLightModeGroupIndex"));
}

void CKeyboardProfiledata::setCustomLightModeGroupIndex(int index)
{
    writableMember(writableMember(sectionTree(), "CustomLightMode"), "CustomLightModeGroupIndex") = index;
}

}  // namespace norvane

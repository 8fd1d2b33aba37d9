#include "profiles/profile_list_file.h"

#include "platform/json_scalar_access.h"
#include "platform/record_id.h"
#include "profiles/name_case.h"
#include "profiles/profile_list_names.h"

#include <algorithm>
#include <unordered_set>

namespace norvane {
namespace {

const Json::Value& member(const Json::Value& object, const char* key)
{
    return object.isObject() ? object[key] : Json::Value::nullSingleton();
}

}  // namespace

StoredProfileList readProfileListTree(const Json::Value& tree)
{
    StoredProfileList result;
    const Json::Value& list = member(tree, "profilelist");
    if (!list.isArray()) return result;

    // Compared as a real number so that values beyond any integer type still clamp to the end.
    const Json::Value& selection = member(tree, "profileselect");
    const double storedSelection = readReal(selection);
    std::unordered_set<std::string> ids;
    int keptUpToSelection = 0;
    for (Json::ArrayIndex i = 0; i < list.size() && result.entries.size() < ProfileList::kMaxListedProfiles; ++i) {
        std::string id = readText(member(list[i], "profileUUID"));
        if (!isUsableRecordId(id) || !ids.insert(id).second) continue;
        // Earlier versions write 0 and "" and never read either; a link needs both.
        std::string linked = readFlag(member(list[i], "profileislink")) == 1 ? trimmedName(readText(member(list[i], "profilelinkmame")))
                                                                             : std::string();
        result.entries.push_back({readText(member(list[i], "profilename")), std::move(id), std::move(linked)});
        if (static_cast<double>(i) <= storedSelection) ++keptUpToSelection;
    }
    // Unnamed entries are named once every stored name is known, so that none takes a stored one.
    nameUnnamedEntries(result.entries);
    result.selected = std::max(keptUpToSelection - 1, 0);
    return result;
}

Json::Value profileListTree(const std::vector<ProfileListEntry>& entries, int selected)
{
    Json::Value tree(Json::objectValue);
    Json::Value& list = tree["profilelist"] = Json::Value(Json::arrayValue);
    for (const ProfileListEntry& entry : entries) {
        Json::Value& item = list.append(Json::Value(Json::objectValue));
        item["profilename"] = entry.name;
        item["profileUUID"] = entry.id;
        item["profileislink"] = entry.linkedApplication.empty() ? 0 : 1;
        item["profilelinkmame"] = entry.linkedApplication;
    }
    tree["profileselect"] = selected;
    return tree;
}

}  // namespace norvane

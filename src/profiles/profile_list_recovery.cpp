#include "profiles/profile_list_recovery.h"

#include "profiles/name_case.h"
#include "platform/json_scalar_access.h"
#include "platform/record_id.h"
#include "platform/stored_json.h"
#include "profiles/profile_list_file.h"
#include "profiles/profile_list_names.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace norvane {
namespace {

constexpr std::string_view kProfileExtension = ".Json";

// The ids of the "<id>.Json" files in the folder, oldest first.
std::vector<std::string> profileFileIds(const std::string& folder)
{
    std::vector<std::string> ids;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string fileName = it->path().filename().string();
        if (!fileName.ends_with(kProfileExtension)) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string id = fileName.substr(0, fileName.size() - kProfileExtension.size());
        if (isUsableRecordId(id)) ids.push_back(std::move(id));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool isProfileDocument(const Json::Value& document)
{
    return document.isObject() && (document["Device"].isArray() || document["profileUUID"].isString());
}

// The stored name of a profile document, "" when it has none worth showing.
std::string storedName(const Json::Value& document)
{
    std::string name = readText(document["profilename"]);
    return isBlankName(name) ? std::string() : name;
}

}  // namespace

std::vector<ProfileListEntry> findProfileFiles(const std::string& folder)
{
    std::vector<ProfileListEntry> result;
    // Per name, the last number appended to it, so that many profiles of one name stay cheap.
    std::map<std::string, int> lastNumbers;
    for (const std::string& id : profileFileIds(folder)) {
        if (result.size() >= ProfileList::kMaxListedProfiles) break;
        const StoredJson file = readStoredJson(folder + id + std::string(kProfileExtension));
        // A profile that cannot be read now stays listed, so that it is back once it can be.
        if (file.state != StoredFileState::Unreadable && !isProfileDocument(file.value)) continue;
        const std::string stored = file.state == StoredFileState::Read ? storedName(file.value) : std::string();
        std::string name = stored;
        if (!name.empty() && profileNameTaken(result, name)) {
            int& number = lastNumbers[stored];
            do name = stored + "(" + std::to_string(++number) + ")";
            while (profileNameTaken(result, name));
        }
        result.push_back({name, id});
    }
    // The unnamed are named once every stored name is known, so that none takes a stored one.
    nameUnnamedEntries(result);
    return result;
}

}  // namespace norvane

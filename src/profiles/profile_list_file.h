#pragma once

#include "profiles/profile_list.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace norvane {

// The layout of "ProfileList.ini": {"profilelist": [entries], "profileselect": index}, each entry
// {"profilename", "profileUUID", "profileislink", "profilelinkmame"}: 0 and "" for a profile linked
// to no application, 1 and the application's name for a linked one.

// The entries of a list file and its selection, as far as they can be used.
struct StoredProfileList {
    std::vector<ProfileListEntry> entries;
    int selected = 0;  // an index into entries; 0 when entries is empty
};

// Reads a list tree of any shape. Entries that are not objects, whose "profileUUID" is not a
// usable id (isUsableRecordId), or that repeat an earlier entry's id are left out, since none of them names a profile
// file of its own; so are entries beyond ProfileList::kMaxListedProfiles. An entry whose
// "profilename" is not a string, or is empty, gets a free "profileN" name. A link is read only where
// "profileislink" is 1 and "profilelinkmame" names an application. "profileselect" is moved
// to the nearest remaining entry at or before it and clamped into the list.
StoredProfileList readProfileListTree(const Json::Value& tree);

Json::Value profileListTree(const std::vector<ProfileListEntry>& entries, int selected);

}  // namespace norvane

#pragma once

#include "profiles/profile_list.h"

#include <string>
#include <vector>

namespace norvane {

// The profiles whose files lie in the data folder, for a list file that is missing, damaged or
// unreadable: every "<id>.Json" holding a profile document (an object with a "Device" array or a
// "profileUUID" string) or that cannot be read at all, in id order, which is the order of
// creation, up to ProfileList::kMaxListedProfiles. Each keeps the "profilename" stored in its file, with "(1)",
// "(2)", ... appended where names collide; a file without a usable name gets a free "profileN".
// The files themselves are not changed. The folder path ends in "/".
std::vector<ProfileListEntry> findProfileFiles(const std::string& folder);

}  // namespace norvane

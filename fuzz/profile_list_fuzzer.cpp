// Feeds arbitrary bytes to the profile list: as a parsed tree to the list reader, and as the list
// file of a device folder to the profile list itself. What is read must name usable, distinct
// files, its selection must lie in the list, and writing it must read back unchanged.

#include "fuzz_work_folder.h"
#include "platform/record_id.h"
#include "profiles/json_file.h"
#include "profiles/profile_list.h"
#include "profiles/profile_list_file.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace {

void checkStoredList(const norvane::StoredProfileList& list)
{
    using namespace norvane;
    if (list.entries.size() > ProfileList::kMaxListedProfiles) std::abort();
    std::set<std::string> ids;
    for (const ProfileListEntry& entry : list.entries) {
        if (!isUsableRecordId(entry.id) || !ids.insert(entry.id).second || entry.name.empty()) std::abort();
    }
    const int last = list.entries.empty() ? 0 : static_cast<int>(list.entries.size()) - 1;
    if (list.selected < 0 || list.selected > last) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace norvane;
    const std::string folder = fuzz::freshFolder("profiles");
    const std::string listPath = folder + "/ProfileList.ini";
    fuzz::writeBytes(listPath, data, size);

    const StoredProfileList stored = readProfileListTree(readjsonFile(listPath));
    checkStoredList(stored);
    const StoredProfileList again = readProfileListTree(profileListTree(stored.entries, stored.selected));
    if (again.entries != stored.entries || again.selected != stored.selected) std::abort();

    const std::string defaults = fuzz::workFolder() + "/default-profile.Json";
    fuzz::writeText(defaults, R"({"Device":[{"KeyList":[]}]})");
    ProfileList list;
    list.setDeviceKind(DeviceKind::Keyboard);
    list.setPaths(folder, defaults);
    list.initList();
    if (list.entries().empty() || list.entries().size() > ProfileList::kMaxListedProfiles) std::abort();
    if (list.currentIndex() < 0 || static_cast<size_t>(list.currentIndex()) >= list.entries().size()) std::abort();
    // What the list holds now is what its file says.
    const StoredProfileList written = readProfileListTree(readjsonFile(listPath));
    if (written.entries != list.entries()) std::abort();
    return 0;
}

#include "profiles/profile_list.h"

#include "profiles/name_case.h"
#include "platform/atomic_file.h"
#include "platform/debug_log.h"
#include "platform/record_id.h"
#include "platform/stored_json.h"
#include "profiles/json_file.h"
#include "profiles/json_value_access.h"
#include "profiles/profile_list_file.h"
#include "profiles/profile_list_names.h"
#include "profiles/profile_list_recovery.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace norvane {
namespace {

constexpr const char* kListFileName = "ProfileList.ini";
constexpr const char* kFirstProfileName = "Profile1";

bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Names a profile document for its entry; a document of another shape becomes an object first.
void setDocumentNames(Json::Value& document, const ProfileListEntry& entry)
{
    writableMember(document, "profilename") = entry.name;
    writableMember(document, "profileUUID") = entry.id;
}

// The element 0 member of "Device" in a profile document, nullptr when absent or null.
const Json::Value* firstDeviceMember(const Json::Value& document, const char* key)
{
    if (!document.isObject()) return nullptr;
    const Json::Value& devices = document["Device"];
    if (!devices.isArray() || devices.empty() || !devices[0].isObject()) return nullptr;
    const Json::Value& value = devices[0][key];
    return value.isNull() ? nullptr : &value;
}

}  // namespace

void ProfileList::setPaths(const std::string& dataFolder, const std::string& defaultProfilePath)
{
    dataFolder_ = dataFolder;
    if (!dataFolder_.empty() && dataFolder_.back() != '/') dataFolder_ += '/';
    defaultProfilePath_ = defaultProfilePath;
}

std::string ProfileList::listFilePath() const
{
    return dataFolder_ + kListFileName;
}

std::string ProfileList::filePathForId(const std::string& id) const
{
    return dataFolder_ + id + ".Json";
}

std::string ProfileList::currentProfileId() const
{
    return currentIndex_ < 0 ? std::string() : entries_[static_cast<size_t>(currentIndex_)].id;
}

std::string ProfileList::profileFilePath(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return {};
    return filePathForId(entries_[static_cast<size_t>(index)].id);
}

std::string ProfileList::freshProfileId() const
{
    // Ids are clock times: after the clock was set back a new one could name an existing profile,
    // whose file must not be overwritten. Each further call gives a later id.
    std::string id = newRecordId();
    while (fileExists(filePathForId(id)) ||
           std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.id == id; })) {
        id = newRecordId();
    }
    return id;
}

bool ProfileList::writeList() const
{
    // A list file that could not be read holds profiles this list may lack: it is never replaced.
    if (listUnreadable_) return false;
    writejsonFile(listFilePath(), profileListTree(entries_, currentIndex_));
    // The file helper reports nothing, so the list is read back: adding and deleting undo their
    // change when the disk does not hold it.
    const StoredProfileList written = readProfileListTree(readjsonFile(listFilePath()));
    return written.entries == entries_ && written.selected == currentIndex_;
}

void ProfileList::initList()
{
    if (dataFolder_.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(dataFolder_, ignored);
    removeStaleTemporaries(dataFolder_);

    const StoredJson listFile = readUserJson(listFilePath());
    listUnreadable_ = listFile.state == StoredFileState::Unreadable;
    StoredProfileList stored = readProfileListTree(listFile.value);
    if (stored.entries.empty()) {
        stored.entries = findProfileFiles(dataFolder_);
        stored.selected = 0;
        if (!stored.entries.empty()) debugLog("ProfileList.ini unusable, list rebuilt from the profile files");
    }
    entries_ = std::move(stored.entries);
    currentIndex_ = -1;
    if (entries_.empty()) {
        // First use: one profile from the defaults, its file written before the list names it.
        const ProfileListEntry first{kFirstProfileName, freshProfileId()};
        Json::Value document = readjsonFile(defaultProfilePath_);
        setDocumentNames(document, first);
        writejsonFile(filePathForId(first.id), document);
        entries_.push_back(first);
    }
    currentIndex_ = std::min(stored.selected, static_cast<int>(entries_.size()) - 1);
    writeList();
}

bool ProfileList::selectProfile(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return false;
    currentIndex_ = index;
    writeList();
    return true;
}

bool ProfileList::appendProfile(const std::string& name, Json::Value document)
{
    if (entries_.size() >= kMaxListedProfiles) return false;
    const ProfileListEntry entry{name, freshProfileId()};
    setDocumentNames(document, entry);
    const std::string path = filePathForId(entry.id);
    writejsonFile(path, document);
    // The id is new, so the file exists only when this write reached the disk.
    if (!fileExists(path)) return false;
    entries_.push_back(entry);
    if (writeList()) return true;
    entries_.pop_back();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
}

bool ProfileList::addProfile()
{
    if (currentIndex_ < 0 || entries_.size() >= kMaxAddedProfiles) return false;
    return appendProfile(firstFreeAddedName(entries_), readjsonFile(defaultProfilePath_));
}

bool ProfileList::copyProfile()
{
    if (currentIndex_ < 0) return false;
    const ProfileListEntry& source = entries_[static_cast<size_t>(currentIndex_)];
    StoredJson document = readUserJson(filePathForId(source.id));
    // A copy of a profile that cannot be read would hold nothing of it.
    if (document.state == StoredFileState::Unreadable) return false;
    return appendProfile(copiedProfileName(entries_, source.name), std::move(document.value));
}

bool ProfileList::importProfile(const std::string& path)
{
    if (currentIndex_ < 0) return false;
    Json::Value document = readjsonFile(path);
    if (!document.isObject()) return false;
    std::string base = std::filesystem::path(path).stem().string();
    if (isBlankName(base)) base = "profile";
    return appendProfile(importedProfileName(entries_, base), std::move(document));
}

bool ProfileList::exportProfile(const std::string& path) const
{
    if (currentIndex_ < 0) return false;
    const Json::Value document = readjsonFile(currentProfilePath());
    if (!document.isObject()) return false;
    writejsonFile(path, document);
    return true;
}

bool ProfileList::deleteProfile()
{
    if (currentIndex_ < 0 || entries_.size() <= 1) return false;
    const int removedIndex = currentIndex_;
    const ProfileListEntry removed = entries_[static_cast<size_t>(removedIndex)];
    entries_.erase(entries_.begin() + removedIndex);
    currentIndex_ = std::max(removedIndex - 1, 0);
    // The list stops naming the profile before its file goes, so the file stays while the list
    // on disk still names it.
    if (!writeList()) {
        entries_.insert(entries_.begin() + removedIndex, removed);
        currentIndex_ = removedIndex;
        return false;
    }
    std::error_code ignored;
    std::filesystem::remove(filePathForId(removed.id), ignored);
    return true;
}

bool ProfileList::resetProfile()
{
    if (currentIndex_ < 0) return false;
    // A profile that cannot be read is not written over, not even by a reset.
    if (probeStoredFile(currentProfilePath()).state == StoredFileState::Unreadable) return false;
    Json::Value document = readjsonFile(defaultProfilePath_);
    // Without readable defaults a reset would leave nothing of the profile.
    if (!document.isObject()) return false;
    setDocumentNames(document, entries_[static_cast<size_t>(currentIndex_)]);
    if (deviceKind_ == DeviceKind::Headset) {
        // The user's own equaliser presets survive a reset.
        const Json::Value current = readjsonFile(currentProfilePath());
        for (const char* key : {"CustomEQNameInfo", "CustomEQHzValueInfo"}) {
            if (const Json::Value* presets = firstDeviceMember(current, key)) {
                writableMember(writableElement(writableMember(document, "Device"), 0), key) = *presets;
            }
        }
    }
    writejsonFile(currentProfilePath(), document);
    return true;
}

bool ProfileList::writeEntries(std::vector<ProfileListEntry> entries)
{
    std::swap(entries_, entries);
    if (writeList()) return true;
    std::swap(entries_, entries);
    return false;
}

bool ProfileList::linkApplication(int index, const std::string& application)
{
    const std::string name = trimmedName(application);
    if (index < 0 || static_cast<size_t>(index) >= entries_.size() || name.empty()) return false;
    std::vector<ProfileListEntry> entries = entries_;
    for (ProfileListEntry& entry : entries) {
        if (namesEqualIgnoringCase(entry.linkedApplication, name)) entry.linkedApplication.clear();
    }
    entries[static_cast<size_t>(index)].linkedApplication = name;
    return writeEntries(std::move(entries));
}

bool ProfileList::unlinkApplication(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return false;
    std::vector<ProfileListEntry> entries = entries_;
    entries[static_cast<size_t>(index)].linkedApplication.clear();
    return writeEntries(std::move(entries));
}

ProfileRenameResult ProfileList::renameProfile(const std::string& name)
{
    if (isBlankName(name)) return ProfileRenameResult::BlankName;
    if (currentIndex_ < 0 || profileNameTaken(entries_, name, currentIndex_)) return ProfileRenameResult::NameTaken;
    ProfileListEntry& entry = entries_[static_cast<size_t>(currentIndex_)];
    entry.name = name;
    // A missing, damaged or unreadable profile file is left alone: loading rebuilds a missing or
    // damaged one, and an unreadable one is not replaced by a file holding nothing but the name.
    StoredJson document = readUserJson(currentProfilePath());
    if (document.state == StoredFileState::Read) {
        document.value["profilename"] = name;
        writejsonFile(currentProfilePath(), document.value);
    }
    writeList();
    return ProfileRenameResult::Renamed;
}

}  // namespace norvane

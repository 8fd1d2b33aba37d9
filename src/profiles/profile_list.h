#pragma once

#include "device/supported_interface_table.h"

#include <json/value.h>

#include <cstddef>
#include <string>
#include <vector>

namespace norvane {

// One profile of the list: the name shown to the user and the id that names its file.
struct ProfileListEntry {
    std::string name;  // "profilename", unique in the list without regard to case
    std::string id;    // "profileUUID", the local time of creation; never changes
    // "profilelinkmame" while "profileislink" is 1: the application whose windows bring this
    // profile to the keyboard when they become active; "" when the profile is linked to none.
    std::string linkedApplication = {};

    friend bool operator==(const ProfileListEntry&, const ProfileListEntry&) = default;
};

// Result of renameProfile; the numbers are the ones the main window tests.
enum class ProfileRenameResult : int {
    NameTaken = 0,  // another profile bears the name (ignoring case), or there is no list
    Renamed = 1,
    BlankName = 2,  // empty or white space only
};

// The profiles of one device: the list file "ProfileList.ini" (JSON despite its name) and one
// profile file per profile (id + ".Json"), all directly in the device's data folder. This is the
// data behind the device page's profile drop-down; the page shows entries() in order and
// currentIndex() as its selection.
//
// Every change is written at once. A new profile file is written before the list that names it,
// and the list is written before a deleted profile's file is removed, so a crash in between never
// leaves the list naming a missing file. Not thread-safe: the UI thread runs all operations, and
// they must not overlap the device's own saves of the same profile file.
class ProfileList {
public:
    // The add command stops here; copies and imports may go beyond.
    static constexpr std::size_t kMaxAddedProfiles = 50;
    // No user comes near this bound; it keeps a damaged or hostile list file or folder from
    // stalling the program, and copies and imports stop at it so that no profile is left out of a
    // list read back later.
    static constexpr std::size_t kMaxListedProfiles = 1000;

    void setDeviceKind(DeviceKind kind) { deviceKind_ = kind; }
    DeviceKind deviceKind() const { return deviceKind_; }

    // The data folder (a trailing "/" is added when missing) and the default profile file.
    void setPaths(const std::string& dataFolder, const std::string& defaultProfilePath);
    const std::string& dataFolder() const { return dataFolder_; }
    const std::string& defaultProfilePath() const { return defaultProfilePath_; }
    // "ProfileList.ini" in the data folder.
    std::string listFilePath() const;

    // Reads the list file and selects its "profileselect" (clamped into the list). Without a usable
    // list, the list is rebuilt from the profile files found in the folder, or, when there are none,
    // created with "Profile1" made from the default profile; a damaged list file is kept aside
    // first. A list file that exists but cannot be read is never written: the rebuilt list lives in
    // memory only, and adding, copying, importing and deleting are refused, until a later initList
    // reads the file. Calling it again re-reads the file. Temporary files that a killed write left
    // in the folder are removed.
    void initList();

    const std::vector<ProfileListEntry>& entries() const { return entries_; }
    // The selected entry, -1 before initList.
    int currentIndex() const { return currentIndex_; }
    // The selected profile's id, "" before initList.
    std::string currentProfileId() const;
    // The selected profile's file, "" before initList.
    std::string currentProfilePath() const { return profileFilePath(currentIndex_); }

    // Selects the entry and writes it as "profileselect". False (nothing changes) for an index
    // outside the list.
    bool selectProfile(int index);

    // Adding, copying, importing and deleting return false and change nothing, neither in memory
    // nor on disk, before initList, when the list file cannot be written, or for the reason given.

    // Appends "profileN" (the first N >= 1 whose name is free) with the default settings. The
    // selection stays. False when the list already holds kMaxAddedProfiles or more.
    bool addProfile();
    // Appends "<name> copy" (" copy" appended again while taken) with the current profile's
    // settings. The selection stays. False when the current profile's file cannot be read.
    bool copyProfile();
    // Appends the profile file at path under a new id, named after the file without folder and
    // extension ("Game", "Game(1)", "Game(1)(2)", ... while taken), keeping every device section it
    // holds. The selection stays. False when the file does not hold a JSON object.
    bool importProfile(const std::string& path);
    // Writes the current profile file, unchanged, to path. False when it does not hold a JSON object.
    bool exportProfile(const std::string& path) const;
    // Removes the current profile and its file and selects the previous entry (the new first when
    // the first was removed); the caller then has the device load it. False with one profile.
    bool deleteProfile();
    // Replaces the current profile's settings by the default profile, keeping its name and id (and,
    // on a headset, its own equaliser presets). False, with the profile untouched, when the default
    // profile does not hold a JSON object or the profile's file cannot be read.
    bool resetProfile();
    // Renames the current profile in its file and in the list. The name is stored as given; only
    // the blank test trims it. NameTaken as well before initList.
    ProfileRenameResult renameProfile(const std::string& name);

    // Links the profile at index to the application, given by the name of its program (trimmed);
    // a link of another profile to the same application (compared without regard to case) moves
    // here, so that an application brings one profile. False, with nothing changed, for an index
    // outside the list, a blank name, or when the list file cannot be written.
    bool linkApplication(int index, const std::string& application);
    // Removes the link of the profile at index; false, with nothing changed, for an index outside
    // the list or when the list file cannot be written.
    bool unlinkApplication(int index);

    // The number of profiles, and the file of the profile at index ("" outside the list).
    int profileCount() const { return static_cast<int>(entries_.size()); }
    std::string profileFilePath(int index) const;

private:
    std::string filePathForId(const std::string& id) const;
    std::string freshProfileId() const;
    bool writeList() const;
    bool appendProfile(const std::string& name, Json::Value document);
    // Writes the list with the entries changed; they stay unchanged in memory when it fails.
    bool writeEntries(std::vector<ProfileListEntry> entries);

    DeviceKind deviceKind_ = DeviceKind::Keyboard;
    std::string dataFolder_;
    std::string defaultProfilePath_;
    std::vector<ProfileListEntry> entries_;
    int currentIndex_ = -1;
    bool listUnreadable_ = false;
};

}  // namespace norvane

#pragma once

#include "platform/stored_file.h"
#include "profiles/profile_records.h"

#include <json/value.h>

#include <set>
#include <string>
#include <vector>

namespace norvane {

// The profile document of one device: the device's section of the current profile file as a JSON
// tree, with typed getters and setters per section. Setters change only the tree; nothing reaches
// the disk before save. A second tree lets the key list of another profile be edited.
// Not thread-safe: one thread at a time, and no concurrent save of the same file.
class CBasicProfiledata {
public:
    CBasicProfiledata() = default;
    virtual ~CBasicProfiledata() = default;
    CBasicProfiledata(const CBasicProfiledata&) = delete;
    CBasicProfiledata& operator=(const CBasicProfiledata&) = delete;

    // The profile and default paths ignore an empty path.
    void setProfilePath(const std::string& path);
    const std::string& profilePath() const { return profilePath_; }
    void setDefaultProfilePath(const std::string& path);
    void setLightConfigPath(const std::string& path);
    const std::string& lightConfigPath() const { return lightConfigPath_; }
    // Selects the element of "Device" this document works on.
    void setDeviceIndex(Json::ArrayIndex index);

    // Reads the device section of the file into the section tree. A file without the section
    // (missing, damaged or too short) gets the default file's section written into it; a damaged
    // file is kept aside first. A file that exists but cannot be read is left as it is: the tree
    // holds the default section, and the document never writes that file (until a later load
    // reads it). Returns the section tree.
    const Json::Value& load(const std::string& path);
    // The same into the second tree.
    const Json::Value& loadOther(const std::string& path);

    // Writing leaves alone a file that cannot be read, or could not when it was loaded.
    virtual void save();
    // Replaces "Device"[device index] of the file and keeps everything else in it.
    virtual void writeDeviceSection(const Json::Value& section, const std::string& path);
    virtual void saveOther(const std::string& path);
    virtual void writeWholeFile(const Json::Value& value, const std::string& path);

    const Json::Value& loadLightConfig(const std::string& path);

    std::vector<KeyEntry> keyList();
    // Writes only "Assignment", in list order; "DefaultAssignment" stays as the default file gave it.
    void setKeyList(const std::vector<KeyEntry>& keys);
    std::vector<KeyEntry> otherKeyList();
    void setOtherKeyList(const std::vector<KeyEntry>& keys);
    LightInfo lightInfo();
    void setLightInfo(const LightInfo& info);
    AudioLightInfo audioLightInfo();
    void setAudioLightInfo(const AudioLightInfo& info);
    // "LightList" is read only: only the default file provides it.
    std::vector<LightListEntry> lightList();
    // The steps of the user lighting effect that "LightInfo"."SelectItem" picks from the light library.
    std::vector<LightEffectStep> lightEffectList();

protected:
    // The named section of the section tree, or nullptr when the tree or the section is null.
    // Looking up an absent section adds it as null, so a later save writes it as null.
    Json::Value* presentSection(const char* name);
    // The section tree, to read or change; from then on it may differ from the file.
    Json::Value& sectionTree();

private:
    // The current profile file as this document last read or wrote it: which version (identity)
    // and its tree without the device section. Saving the profile again, or loading it again after
    // a save, needs neither reading nor parsing the file while it keeps that identity; a file
    // changed by anyone else has another one and is read anew.
    struct FileCache {
        std::string path;  // empty when nothing is kept
        FileIdentity identity;
        Json::Value rest;  // "Device"[device index] is null: the section lives in sectionTree_
        bool sectionUnchanged = false;  // sectionTree_ is the file's section as read or written
    };

    // The section of the file (from the defaults when it has none); with a cache, the rest of a
    // file read as it is goes there.
    Json::Value loadSection(const std::string& path, FileCache* cache);
    Json::Value defaultSection();
    bool mayWrite(const std::string& path) const;
    // writeDeviceSection with a section that is given back unchanged.
    void lendDeviceSection(Json::Value& section, const std::string& path);
    static std::vector<KeyEntry> readKeyList(Json::Value& section, std::vector<KeyEntry>& cache);
    static void writeKeyList(Json::Value& section, const std::vector<KeyEntry>& keys);

    Json::Value sectionTree_;
    FileCache current_;
    std::string profilePath_;
    std::string defaultProfilePath_;
    std::string lightConfigPath_;
    Json::ArrayIndex deviceIndex_ = 0;
    Json::Value otherSectionTree_;
    Json::Value lightConfigTree_;
    // Files that could not be read when loaded: what the document holds for them is not their
    // content, so writing it would lose the user's data.
    std::set<std::string> unreadablePaths_;

    // Last results: the list getters fall back to them, and the light effect follows the cached mode.
    LightInfo cachedLightInfo_;
    std::vector<KeyEntry> cachedKeyList_;
    std::vector<KeyEntry> cachedOtherKeyList_;
    std::vector<LightListEntry> cachedLightList_;
};

}  // namespace norvane

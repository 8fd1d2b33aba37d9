/*
 * Keeps one device's section of a profile file as a JSON tree and converts it to and from the
 * typed records. load and loadOther go through loadSection. It takes Device[deviceIndex_] out of
 * the file, falls back to the default file's section, and keeps the rest of a user file in
 * current_. Saving lends the section back into that kept rest, writes it, and takes it out again;
 * it reads the file anew only when the file's identity has changed. Paths whose files could not be
 * read go into unreadablePaths_, and no write method touches them. The light effect reads a
 * library file and the effect file it names, using lookups that add no members.
 */
#include "profiles/basic_profiledata.h"

#include "profiles/json_file.h"
#include "profiles/json_value_access.h"
#include "platform/debug_log.h"
#include "platform/record_id.h"
#include "platform/stored_json.h"

namespace norvane {
namespace {

// A byte field of the document's tree: the low byte of the member's number.
std::uint8_t treeByte(Json::Value& object, const char* key)
{
    // Only the low 8 bits survive the cast: a stored 300 reads as 44.
    return static_cast<std::uint8_t>(readMemberInteger(object, key));
}

KeyCode keyCodeMember(Json::Value& key, const char* name)
{
    // The number is reinterpreted as 32 bits unsigned before unpacking. writeKeyList stores the
    // reverse, packKeyCode cast to Json::Int.
    return unpackKeyCode(static_cast<std::uint32_t>(readMemberInteger(key, name)));
}

// The light library and effect files are only read, so their lookups must not add members.
const Json::Value& fileMember(const Json::Value& object, const char* key)
{
    // Checking isObject first means operator[] is only called on objects. The const operator[]
    // returns null for an absent key instead of inserting it.
    return object.isObject() ? object[key] : Json::Value::nullSingleton();
}

std::uint8_t fileByte(const Json::Value& object, const char* key)
{
    return static_cast<std::uint8_t>(readInteger(fileMember(object, key)));
}

std::uint8_t fileFlag(const Json::Value& object, const char* key)
{
    return readFlag(fileMember(object, key));
}

std::int32_t fileInteger(const Json::Value& object, const char* key)
{
    return static_cast<std::int32_t>(readInteger(fileMember(object, key)));
}

const Json::Value& fileElement(const Json::Value& array, Json::ArrayIndex index)
{
    // Non-arrays and out-of-range indexes give the shared null value, so the chained lookups in
    // lightEffectList stay null instead of failing.
    return array.isArray() && index < array.size() ? array[index] : Json::Value::nullSingleton();
}

}  // namespace

void CBasicProfiledata::setProfilePath(const std::string& path)
{
    if (!path.empty()) profilePath_ = path;
}

void CBasicProfiledata::setDefaultProfilePath(const std::string& path)
{
    if (!path.empty()) defaultProfilePath_ = path;
}

void CBasicProfiledata::setDeviceIndex(Json::ArrayIndex index)
{
    // The kept file has its hole at the old index.
    if (index != deviceIndex_) current_.path.clear();
    deviceIndex_ = index;
}

void CBasicProfiledata::setLightConfigPath(const std::string& path)
{
    lightConfigPath_ = path;
}

Json::Value CBasicProfiledata::defaultSection()
{
    // The default file is parsed anew on each call. A missing Device array or element gives a null
    // value.
    Json::Value defaults = readjsonFile(defaultProfilePath_);
    Json::Value* devices = lookUpMember(defaults, "Device");
    Json::Value* section = devices == nullptr ? nullptr : lookUpElement(*devices, deviceIndex_);
    // The section is moved out of the local tree rather than copied.
    return section == nullptr ? Json::Value() : std::move(*section);
}

Json::Value CBasicProfiledata::loadSection(const std::string& path, FileCache* cache)
{
    // The cache is emptied first, so only a readable user file that has the section fills it
    // again.
    if (cache != nullptr) cache->path.clear();
    // The default file is the program's own data: read, never rebuilt or reported as the user's.
    const bool userFile = path != defaultProfilePath_;
    StoredJson stored = userFile ? readUserJson(path) : readStoredJson(path);
    if (stored.state == StoredFileState::Unreadable) {
        // The user's profile stays as it is on disk for the rest of the run; the document works on
        // the defaults in memory.
        if (userFile) unreadablePaths_.insert(path);
        return defaultSection();
    }
    // A successful read lifts an earlier ban on writing this path.
    unreadablePaths_.erase(path);
    Json::Value& file = stored.value;
    Json::Value* devices = lookUpMember(file, "Device");
    Json::Value* section = devices == nullptr ? nullptr : lookUpElement(*devices, deviceIndex_);
    // A null element counts as absent, like a Device array too short for the index.
    if (section != nullptr && !section->isNull()) {
        // Taken out of the file's tree rather than copied; the rest of the tree is kept for saving.
        Json::Value taken;
        taken.swap(*section);
        // sectionUnchanged starts true, so a following load of the same unchanged file reuses
        // sectionTree_. The default file is never cached.
        if (cache != nullptr && userFile) *cache = FileCache{path, stored.identity, std::move(file), true};
        return taken;
    }

    // Rebuild the profile from the factory section; the file's other members are kept (a damaged
    // file has been kept aside by the reader).
    Json::Value rebuilt = defaultSection();
    if (userFile) {
        // A copy goes into the file because rebuilt is also returned. This path leaves the cache
        // empty, so the next save reads the file again.
        writableElement(writableMember(file, "Device"), deviceIndex_) = rebuilt;
        writejsonFile(path, file);
    }
    return rebuilt;
}

const Json::Value& CBasicProfiledata::load(const std::string& path)
{
    // Loading again the profile this document has just read or saved, and not changed since, finds
    // it as it is: the file has kept the identity it had then.
    const bool unchanged = current_.path == path && current_.sectionUnchanged && fileIdentity(path) == current_.identity;
    if (!unchanged) sectionTree_ = loadSection(path, &current_);
    return sectionTree_;
}

const Json::Value& CBasicProfiledata::loadOther(const std::string& path)
{
    // No cache is kept for the second tree, so its file is always read anew.
    otherSectionTree_ = loadSection(path, nullptr);
    return otherSectionTree_;
}

void CBasicProfiledata::save()
{
    // Writes to profilePath_, which need not be the path last passed to load.
    lendDeviceSection(sectionTree_, profilePath_);
}

void CBasicProfiledata::writeDeviceSection(const Json::Value& section, const std::string& path)
{
    // The copy is what gets swapped into the file tree, so the caller's const section is
    // untouched.
    Json::Value copy = section;
    lendDeviceSection(copy, path);
}

void CBasicProfiledata::saveOther(const std::string& path)
{
    lendDeviceSection(otherSectionTree_, path);
}

Json::Value& CBasicProfiledata::sectionTree()
{
    // Every access, even a getter's read, marks the tree as possibly changed.
    current_.sectionUnchanged = false;
    return sectionTree_;
}

bool CBasicProfiledata::mayWrite(const std::string& path) const
{
    if (!unreadablePaths_.contains(path)) return true;
    debugLogf("profile %s was not read, so it is not written either", path.c_str());
    return false;
}

void CBasicProfiledata::lendDeviceSection(Json::Value& section, const std::string& path)
{
    if (!mayWrite(path)) return;
    // The rest of the file as this document last read or wrote it, while the file is still that
    // version; otherwise as the file holds it now.
    if (current_.path != path || fileIdentity(path) != current_.identity) {
        StoredJson stored = readUserJson(path);
        if (stored.state == StoredFileState::Unreadable) {
            unreadablePaths_.insert(path);
            current_.path.clear();
            return;
        }
        // sectionUnchanged is decided after the write succeeds.
        current_ = FileCache{path, stored.identity, std::move(stored.value), false};
    }
    // The section is lent to the file's tree for the write instead of copied into it (a full
    // profile holds over a thousand values).
    Json::Value& slot = writableElement(writableMember(current_.rest, "Device"), deviceIndex_);
    // The swap puts the section in without a copy. The second swap hands it back, and resetting
    // the slot restores the rule that rest holds a null section.
    slot.swap(section);
    FileIdentity written;
    const bool stored = storeJsonFile(path, current_.rest, &written);
    slot.swap(section);
    slot = Json::Value();
    // The file's version is no longer known, so the next save or load reads it again.
    if (!stored) {
        current_.path.clear();
        return;
    }
    current_.identity = written;
    // Only writing the main tree marks it as matching the file. saveOther and writeDeviceSection
    // leave it marked as possibly different.
    current_.sectionUnchanged = &section == &sectionTree_;
}

void CBasicProfiledata::writeWholeFile(const Json::Value& value, const std::string& path)
{
    // current_ is not updated. The file's new identity makes the next save or load read it again.
    if (mayWrite(path)) writejsonFile(path, value);
}

const Json::Value& CBasicProfiledata::loadLightConfig(const std::string& path)
{
    // Only the parsed value is kept. A null tree makes lightEffectList return nothing.
    lightConfigTree_ = readUserJson(path).value;
    return lightConfigTree_;
}

Json::Value* CBasicProfiledata::presentSection(const char* name)
{
    Json::Value* section = lookUpMember(sectionTree(), name);
    return section == nullptr || section->isNull() ? nullptr : section;
}

std::vector<KeyEntry> CBasicProfiledata::readKeyList(Json::Value& section, std::vector<KeyEntry>& cache)
{
    Json::Value* keys = lookUpMember(section, "KeyList");
    // Without a KeyList array, the last list read or set is returned.
    if (keys == nullptr || !keys->isArray()) return cache;
    std::vector<KeyEntry> result;
    result.reserve(keys->size());
    for (Json::ArrayIndex i = 0; i < keys->size(); ++i) {
        Json::Value& key = (*keys)[i];
        // Each entry's index is its position in the array, cast to 16 bits.
        result.push_back(KeyEntry{
            static_cast<std::uint16_t>(i),
            keyCodeMember(key, "Assignment"),
            keyCodeMember(key, "DefaultAssignment"),
        });
    }
    cache = result;
    return result;
}

void CBasicProfiledata::writeKeyList(Json::Value& section, const std::vector<KeyEntry>& keys)
{
    Json::Value& list = writableMember(section, "KeyList");
    // Entries are matched by position, not by their index field. Elements past keys.size() keep
    // their assignments.
    for (Json::ArrayIndex i = 0; i < keys.size(); ++i) {
        writableMember(writableElement(list, i), "Assignment") =
            static_cast<Json::Int>(packKeyCode(keys[i].assignment));
    }
}

std::vector<KeyEntry> CBasicProfiledata::keyList()
{
    return readKeyList(sectionTree(), cachedKeyList_);
}

void CBasicProfiledata::setKeyList(const std::vector<KeyEntry>& keys)
{
    cachedKeyList_ = keys;
    writeKeyList(sectionTree(), keys);
}

std::vector<KeyEntry> CBasicProfiledata::otherKeyList()
{
    return readKeyList(otherSectionTree_, cachedOtherKeyList_);
}

void CBasicProfiledata::setOtherKeyList(const std::vector<KeyEntry>& keys)
{
    cachedOtherKeyList_ = keys;
    writeKeyList(otherSectionTree_, keys);
}

LightInfo CBasicProfiledata::lightInfo()
{
    Json::Value* section = presentSection("LightInfo");
    // A missing section leaves cachedLightInfo_ as it was, so the effect list keeps the previous
    // selection.
    if (section == nullptr) return {};
    LightInfo info;
    info.selectItem = treeByte(*section, "SelectItem");
    info.light = treeByte(*section, "Light");
    info.speed = treeByte(*section, "Speed");
    info.fx = treeByte(*section, "Fx");
    info.multiColor = readMemberFlag(*section, "MultiColor");
    info.red = treeByte(*section, "Red");
    info.green = treeByte(*section, "Green");
    info.blue = treeByte(*section, "Blue");
    info.zzccLedMode = treeByte(*section, "ZZCCLedMode");
    info.customGroup = treeByte(*section, "CustomGroup");
    info.oldLedMode = treeByte(*section, "OldLedmode");
    cachedLightInfo_ = info;
    return info;
}

void CBasicProfiledata::setLightInfo(const LightInfo& info)
{
    Json::Value section(Json::objectValue);
    section["SelectItem"] = info.selectItem;
    section["Light"] = info.light;
    section["Speed"] = info.speed;
    section["Fx"] = info.fx;
    // Flags are stored as 0 or 1, whatever nonzero value the record holds.
    section["MultiColor"] = info.multiColor != 0 ? 1 : 0;
    section["Red"] = info.red;
    section["Green"] = info.green;
    section["Blue"] = info.blue;
    section["ZZCCLedMode"] = info.zzccLedMode;
    section["CustomGroup"] = info.customGroup;
    section["OldLedmode"] = info.oldLedMode;
    // The whole section is replaced, so members not listed here are dropped from the tree.
    writableMember(sectionTree(), "LightInfo") = section;
    // The tree now holds this record, so the selected light effect follows it.
    cachedLightInfo_ = info;
}

AudioLightInfo CBasicProfiledata::audioLightInfo()
{
    Json::Value* section = presentSection("AudioLightInfo");
    if (section == nullptr) return {};
    AudioLightInfo info;
    info.audioMode = treeByte(*section, "AudioMode");
    info.bkColorR = treeByte(*section, "BkColorR");
    info.bkColorG = treeByte(*section, "BkColorG");
    info.bkColorB = treeByte(*section, "BkColorB");
    info.fgColorR = treeByte(*section, "FgColorR");
    info.fgColorG = treeByte(*section, "FgColorG");
    info.fgColorB = treeByte(*section, "FgColorB");
    info.sevenColorFlags = readMemberFlag(*section, "7ColorFlags");
    info.colorTypeFlags = readMemberFlag(*section, "ColorTypeFlags");
    return info;
}

void CBasicProfiledata::setAudioLightInfo(const AudioLightInfo& info)
{
    Json::Value section(Json::objectValue);
    section["AudioMode"] = info.audioMode;
    section["BkColorR"] = info.bkColorR;
    section["BkColorG"] = info.bkColorG;
    section["BkColorB"] = info.bkColorB;
    section["FgColorR"] = info.fgColorR;
    section["FgColorG"] = info.fgColorG;
    section["FgColorB"] = info.fgColorB;
    section["7ColorFlags"] = info.sevenColorFlags != 0 ? 1 : 0;
    section["ColorTypeFlags"] = info.colorTypeFlags != 0 ? 1 : 0;
    writableMember(sectionTree(), "AudioLightInfo") = section;
}

std::vector<LightListEntry> CBasicProfiledata::lightList()
{
    Json::Value* list = presentSection("LightList");
    // Falls back to the last list read when the section is missing or not an array.
    if (list == nullptr || !list->isArray()) return cachedLightList_;
    std::vector<LightListEntry> result;
    result.reserve(list->size());
    for (Json::ArrayIndex i = 0; i < list->size(); ++i) {
        Json::Value& element = (*list)[i];
        LightListEntry entry;
        entry.ledRegMode = treeByte(element, "LEDREGMode");
        entry.ledBrightness = treeByte(element, "LEDBrightness");
        entry.ledSpeed = treeByte(element, "LEDSpeed");
        entry.ledDirection = readMemberFlag(element, "LEDDirection");
        entry.ledMultiColor = readMemberFlag(element, "LEDMultiColor");
        entry.red = treeByte(element, "red");
        entry.green = treeByte(element, "green");
        entry.blue = treeByte(element, "blue");
        // Marks each entry read from the tree.
        entry.present = 1;
        result.push_back(entry);
    }
    cachedLightList_ = result;
    return result;
}

std::vector<LightEffectStep> CBasicProfiledata::lightEffectList()
{
    // Needs loadLightConfig first. The pick is LightInfo[deviceIndex_][selectItem].Guid, with
    // selectItem from the last lightInfo() or setLightInfo, not from the tree.
    if (lightConfigTree_.isNull()) return {};
    const Json::Value& library = fileMember(lightConfigTree_, "LightInfo");
    const Json::Value& entry =
        fileElement(fileElement(library, deviceIndex_), cachedLightInfo_.selectItem);
    const std::string guid = readText(fileMember(entry, "Guid"));
    // The effect file lies in the working directory, named after the effect's Guid; an id that
    // could name a file anywhere else names none.
    if (!isUsableRecordId(guid)) return {};
    // The path is relative to the working directory: a Guid g names the file g.light.
    const Json::Value effect = readjsonFile(guid + ".light");
    const Json::Value& steps = fileMember(effect, "LEDEffectList");
    if (!steps.isArray()) return {};
    std::vector<LightEffectStep> result;
    result.reserve(steps.size());
    for (const Json::Value& step : steps) {
        LightEffectStep entry;
        entry.ledRegMode = fileByte(step, "LEDREGMode");
        entry.ledDirection = fileFlag(step, "LEDDirection");
        entry.ledBrightness = fileByte(step, "LEDBrightness");
        entry.ledSpeed = fileByte(step, "LEDSpeed");
        entry.ledMultiColor = fileFlag(step, "LEDMultiColor");
        entry.red = fileByte(step, "red");
        entry.green = fileByte(step, "green");
        entry.blue = fileByte(step, "blue");
        entry.time = fileInteger(step, "Time");
        entry.cycle = fileInteger(step, "Cyle");
        result.push_back(entry);
    }
    return result;
}

}  // namespace norvane

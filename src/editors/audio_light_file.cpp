/*
 * Reads and writes the audio light document in the user's copy of the JSON file, falling back to
 * the shipped default. Every write goes through writeUserCopy, and saveDocument reads the file
 * from disk again first so that only the "Device" member changes.
 */
#include "editors/audio_light_file.h"

#include "platform/stored_json.h"
#include "profiles/json_file.h"
#include "profiles/json_value_access.h"

#include <filesystem>
#include <system_error>

namespace norvane {
namespace {

constexpr const char* kDocumentMember = "Device";

Json::Value documentOf(const Json::Value& file)
{
    // kDocumentMember + 6 ends the key after its six characters; a root that is not an object or
    // lacks the member gives a null value.
    const Json::Value* member = file.isObject() ? file.find(kDocumentMember, kDocumentMember + 6) : nullptr;
    return member != nullptr ? *member : Json::Value();
}

}  // namespace

AudioLightFile::AudioLightFile(std::string userFolder, std::string defaultFolder)
    : userFolder_(std::move(userFolder)), defaultFolder_(std::move(defaultFolder))
{
}

Json::Value AudioLightFile::loadDocument() const
{
    const StoredJson user = readUserJson(userPath());
    if (user.state == StoredFileState::Read) return documentOf(user.value);
    const StoredJson defaults = readStoredJson(defaultPath());
    if (defaults.state != StoredFileState::Read) return Json::Value();
    // A user copy that is there but unreadable is not written over; a missing or damaged one is
    // replaced by the default. A failed write still returns the default's document.
    if (user.state != StoredFileState::Unreadable) writeUserCopy(defaults.value);
    return documentOf(defaults.value);
}

bool AudioLightFile::saveDocument(const Json::Value& document) const
{
    const StoredJson user = readUserJson(userPath());
    if (user.state == StoredFileState::Unreadable) return false;
    // A missing or damaged copy starts again from an empty object holding only "Device".
    Json::Value file = user.state == StoredFileState::Read ? user.value : Json::Value(Json::objectValue);
    writableMember(file, kDocumentMember) = document;
    return writeUserCopy(file);
}

Json::Value AudioLightFile::restoreDefaults() const
{
    const StoredJson defaults = readStoredJson(defaultPath());
    if (defaults.state != StoredFileState::Read) return Json::Value();
    writeUserCopy(defaults.value);
    return documentOf(defaults.value);
}

bool AudioLightFile::writeUserCopy(const Json::Value& file) const
{
    std::error_code ignored;
    // A folder that cannot be created is not reported here; storeJsonFile's result alone says
    // whether the write succeeded.
    std::filesystem::create_directories(userFolder_, ignored);
    return storeJsonFile(userPath(), file);
}

}  // namespace norvane

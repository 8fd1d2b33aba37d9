#include "platform/settings_file.h"

#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/debug_log.h"
#include "platform/json_scalar_access.h"
#include "platform/stored_json.h"

#include <filesystem>
#include <mutex>

#include <json/json.h>

namespace norvane {
namespace {

// Writes of this process are read-modify-write; one at a time, so no value set by another thread is lost.
std::mutex writeMutex;

std::optional<Json::Value> readValue(const std::string& path, std::string_view name)
{
    // An unreadable file is reported by the reader and then reads as no values, like a damaged one.
    const StoredJson stored = readUserJson(path);
    if (stored.state != StoredFileState::Read) return std::nullopt;
    const Json::Value* value = stored.value.find(name.data(), name.data() + name.size());
    if (value == nullptr) return std::nullopt;
    return *value;
}

bool writeValue(const std::string& path, std::string_view name, const Json::Value& value)
{
    std::lock_guard lock(writeMutex);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) {
        debugLogf("settings %s: folder cannot be created (%s)", path.c_str(), error.message().c_str());
        return false;
    }
    StoredJson stored = readUserJson(path);
    // The values the program could not read stay where they are; a damaged file has been kept aside.
    if (stored.state == StoredFileState::Unreadable) return false;
    Json::Value root = stored.state == StoredFileState::Read ? std::move(stored.value) : Json::Value(Json::objectValue);
    // Nothing to write (and to wait for the disk) when the file holds the value already.
    if (const Json::Value* known = root.find(name.data(), name.data() + name.size()); known != nullptr && *known == value) {
        return true;
    }
    root[std::string(name)] = value;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    // Text as it is rather than "\u" escapes, which would replace bytes that are not UTF-8 in the
    // values this write keeps.
    builder["emitUTF8"] = true;
    return writeFileAtomically(path, Json::writeString(builder, root) + "\n");
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::optional<SettingsFile> SettingsFile::user()
{
    auto folder = settingsFolder();
    if (!folder) return std::nullopt;
    removeStaleTemporaries(*folder);
    return SettingsFile(*folder + "settings.json");
}

std::optional<int64_t> SettingsFile::readNumber(std::string_view name) const
{
    const auto value = readValue(path_, name);
    return value ? readExactInteger(*value) : std::nullopt;
}

std::optional<std::string> SettingsFile::readText(std::string_view name) const
{
    const auto value = readValue(path_, name);
    if (!value || !value->isString()) return std::nullopt;
    return norvane::readText(*value);
}

bool SettingsFile::writeNumber(std::string_view name, int64_t value) const
{
    return writeValue(path_, name, Json::Value(static_cast<Json::Int64>(value)));
}

bool SettingsFile::writeText(std::string_view name, std::string_view value) const
{
    return writeValue(path_, name, Json::Value(value.data(), value.data() + value.size()));
}

}  // namespace norvane

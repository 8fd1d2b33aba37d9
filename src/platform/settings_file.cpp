#include "platform/settings_file.h"

#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/debug_log.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include <json/json.h>

namespace norvane {
namespace {

// Writes of this process are read-modify-write; one at a time, so no value set by another thread is lost.
std::mutex writeMutex;

Json::Value readRoot(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return Json::Value(Json::objectValue);
    std::stringstream text;
    text << file.rdbuf();
    const std::string content = text.str();

    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(content.data(), content.data() + content.size(), &root, &errors) || !root.isObject()) {
        if (!content.empty()) debugLogf("settings %s: not a JSON object, read as empty", path.c_str());
        return Json::Value(Json::objectValue);
    }
    return root;
}

std::optional<Json::Value> readValue(const std::string& path, std::string_view name)
{
    Json::Value root = readRoot(path);
    const Json::Value* value = root.find(name.data(), name.data() + name.size());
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
    Json::Value root = readRoot(path);
    // Nothing to write (and to wait for the disk) when the file holds the value already.
    if (const Json::Value* stored = root.find(name.data(), name.data() + name.size()); stored != nullptr && *stored == value) {
        return true;
    }
    root[std::string(name)] = value;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    return writeFileAtomically(path, Json::writeString(builder, root) + "\n");
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {}

std::optional<SettingsFile> SettingsFile::user()
{
    auto folder = settingsFolder();
    if (!folder) return std::nullopt;
    return SettingsFile(*folder + "settings.json");
}

std::optional<int64_t> SettingsFile::readNumber(std::string_view name) const
{
    auto value = readValue(path_, name);
    if (!value || !value->isIntegral() || !value->isInt64()) return std::nullopt;
    return value->asInt64();
}

std::optional<std::string> SettingsFile::readText(std::string_view name) const
{
    auto value = readValue(path_, name);
    if (!value || !value->isString()) return std::nullopt;
    return value->asString();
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

#include "editors/macro_store.h"

#include "profiles/name_case.h"
#include "platform/json_scalar_access.h"
#include "platform/record_id.h"
#include "platform/stored_json.h"
#include "profiles/json_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace norvane {
namespace {

constexpr int kMacroFileVersion = 64;

std::string stringMember(const Json::Value& object, const char* key)
{
    return object.isObject() ? readText(object[key]) : std::string();
}

// The list file as an object whose "MacroInfo" is an array, whatever the file held, so that a
// damaged file (kept aside by the reader) is rewritten in the right shape instead of tripping the
// JSON library. None when the file cannot be read: it is then never written over.
std::optional<Json::Value> listRootForWriting(const std::string& path)
{
    StoredJson stored = readUserJson(path);
    if (stored.state == StoredFileState::Unreadable) return std::nullopt;
    Json::Value root = stored.state == StoredFileState::Read ? std::move(stored.value) : Json::Value(Json::objectValue);
    if (!root["MacroInfo"].isArray()) root["MacroInfo"] = Json::Value(Json::arrayValue);
    return root;
}

}  // namespace

MacroStore::MacroStore(std::string folder) : folder_(std::move(folder)) {}

std::string MacroStore::listPath() const
{
    return (std::filesystem::path(folder_) / "macro.config").string();
}

// An id read from the list names a file in the macro folder only; one that could lead out of it
// (or names nothing) gives no file at all.
std::string MacroStore::macroPath(const MacroEntry& entry) const
{
    if (!isUsableRecordId(entry.id)) return {};
    return (std::filesystem::path(folder_) / (entry.id + ".mac")).string();
}

const std::vector<MacroEntry>& MacroStore::loadList()
{
    entries_.clear();
    StoredJson stored = readUserJson(listPath());
    listUnreadable_ = stored.state == StoredFileState::Unreadable;
    Json::Value& root = stored.value;
    if (!root.isObject() || !root["MacroInfo"].isArray()) return entries_;
    // Every element keeps its place, even a damaged one: keys refer to macros by position.
    for (const Json::Value& element : root["MacroInfo"]) {
        entries_.push_back({stringMember(element, "MacroName"), stringMember(element, "Guid")});
    }
    return entries_;
}

bool MacroStore::nameTaken(const std::string& name) const
{
    return std::ranges::any_of(entries_,
                               [&](const MacroEntry& entry) { return namesEqualIgnoringCase(entry.name, name); });
}

std::string MacroStore::newMacroId()
{
    return newRecordId();
}

// Ids of this process never repeat; this also steps past ids already in the list or on disk,
// as after the clock was set back, so a new macro never takes over another's file.
std::string MacroStore::unusedId() const
{
    for (;;) {
        std::string id = newMacroId();
        const bool listed = std::ranges::any_of(entries_, [&](const MacroEntry& entry) { return entry.id == id; });
        std::error_code error;
        if (!listed && !std::filesystem::exists(macroPath({{}, id}), error)) return id;
    }
}

bool MacroStore::writeList(Json::Value root) const
{
    Json::Value& info = root["MacroInfo"];
    info.resize(static_cast<Json::ArrayIndex>(entries_.size()));
    for (Json::ArrayIndex i = 0; i < info.size(); ++i) {
        if (!info[i].isObject()) info[i] = Json::Value(Json::objectValue);
        info[i]["MacroName"] = entries_[i].name;
        info[i]["Guid"] = entries_[i].id;
    }
    return storeJsonFile(listPath(), root);
}

bool MacroStore::listWritable() const
{
    return listRootForWriting(listPath()).has_value();
}

void MacroStore::appendEntry(MacroEntry entry)
{
    entries_.push_back(std::move(entry));
    if (std::optional<Json::Value> root = listRootForWriting(listPath())) writeList(std::move(*root));
}

std::string MacroStore::addMacro()
{
    if (entries_.size() >= kMaxMacros || !listWritable()) return {};
    std::string name;
    for (int number = 1;; ++number) {
        name = "macro_" + std::to_string(number);
        if (!nameTaken(name)) break;
    }
    appendEntry({name, unusedId()});
    return name;
}

std::string MacroStore::importMacro(const std::string& path)
{
    if (entries_.size() >= kMaxMacros || !listWritable()) return {};
    std::string name = std::filesystem::path(path).stem().string();
    for (int counter = 1; nameTaken(name); ++counter) {
        name += '_';
        name += std::to_string(counter);
    }

    MacroEntry entry{name, unusedId()};
    const std::string target = macroPath(entry);
    std::error_code error;
    if (!std::filesystem::copy_file(path, target, std::filesystem::copy_options::overwrite_existing, error)) {
        std::filesystem::remove(target, error);
        return {};
    }
    appendEntry(std::move(entry));
    return name;
}

MacroStore::RenameResult MacroStore::renameMacro(std::size_t index, const std::string& name)
{
    if (index >= entries_.size()) return RenameResult::NoSuchMacro;
    if (isBlankName(name)) return RenameResult::BlankName;
    if (nameTaken(name)) return RenameResult::NameTaken;
    std::optional<Json::Value> root = listRootForWriting(listPath());
    if (!root) return RenameResult::ListUnreadable;
    entries_[index].name = name;
    writeList(std::move(*root));
    return RenameResult::Renamed;
}

void MacroStore::deleteMacro(std::size_t index)
{
    if (index >= entries_.size()) return;
    const std::string file = macroPath(entries_[index]);

    std::optional<Json::Value> root = listRootForWriting(listPath());
    if (!root) return;
    Json::Value removed;
    (*root)["MacroInfo"].removeIndex(static_cast<Json::ArrayIndex>(index), &removed);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    // The list goes first: should the program stop in between, an unused file is left behind
    // rather than a listed macro that has lost its events.
    if (!writeList(std::move(*root))) return;

    std::error_code error;
    if (!file.empty()) std::filesystem::remove(file, error);
}

std::vector<MacroEvent> MacroStore::loadEvents(std::size_t index) const
{
    if (index >= entries_.size()) return {};
    const std::string path = macroPath(entries_[index]);
    if (path.empty()) return {};
    StoredJson stored = readUserJson(path);
    Json::Value& root = stored.value;
    if (!root.isObject() || !root["Events"].isArray()) return {};
    std::vector<MacroEvent> events;
    events.reserve(root["Events"].size());
    for (const Json::Value& element : root["Events"]) events.push_back(macroEventFromJson(element));
    return events;
}

void MacroStore::saveEvents(std::size_t index, const std::vector<MacroEvent>& events) const
{
    if (index >= entries_.size()) return;
    const std::string path = macroPath(entries_[index]);
    if (path.empty()) return;
    Json::Value root(Json::objectValue);
    Json::Value& list = root["Events"] = Json::Value(Json::arrayValue);
    for (const MacroEvent& event : events) list.append(macroEventToJson(event));
    root["Guid"] = entries_[index].id;
    root["MacroName"] = entries_[index].name;
    root["Version"] = kMacroFileVersion;
    writejsonFile(path, root);
}

bool MacroStore::exportMacro(std::size_t index, const std::string& path) const
{
    if (index >= entries_.size()) return false;
    const std::string source = macroPath(entries_[index]);
    std::error_code error;
    if (!source.empty() && std::filesystem::exists(source, error)) {
        return std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing, error);
    }
    std::ofstream empty(path, std::ios::binary | std::ios::trunc);
    return empty.good();
}

}  // namespace norvane

/*
 * Keeps one process-wide table of registered message names behind one mutex. A map goes from the
 * name with A-Z lower-cased to its id, and a vector holds each first spelling at the id minus
 * kFirstRegisteredMessage. Ids are given out in order of first registration and never removed, so
 * the vector's size is always the next free offset.
 */
#include "platform/registered_messages.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace norvane {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, uint32_t> idByFoldedName;
    std::vector<std::string> nameByIndex;  // index = id - kFirstRegisteredMessage
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

bool isValidName(std::string_view name)
{
    return !name.empty() && name.size() <= kMaxMessageNameLength && name.find('\0') == std::string_view::npos;
}

std::string folded(std::string_view name)
{
    std::string text(name);
    // Only A-Z is folded; every other byte, UTF-8 included, stays as it is, so non-ASCII letters
    // in different case stay different names.
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

}  // namespace

uint32_t registerWindowMessage(std::string_view name)
{
    if (!isValidName(name)) return 0;
    Registry& table = registry();
    std::lock_guard lock(table.mutex);
    std::string key = folded(name);
    if (auto found = table.idByFoldedName.find(key); found != table.idByFoldedName.end()) return found->second;
    // The range holds 0x4000 ids; once the vector holds that many, its size exceeds 0x3FFF and
    // every new name gets 0.
    if (table.nameByIndex.size() > kLastRegisteredMessage - kFirstRegisteredMessage) return 0;
    uint32_t id = kFirstRegisteredMessage + static_cast<uint32_t>(table.nameByIndex.size());
    // The spelling is stored as given, while the map key is the folded name.
    table.nameByIndex.emplace_back(name);
    table.idByFoldedName.emplace(std::move(key), id);
    return id;
}

uint32_t registeredMessageId(std::string_view name)
{
    if (!isValidName(name)) return 0;
    Registry& table = registry();
    std::lock_guard lock(table.mutex);
    auto found = table.idByFoldedName.find(folded(name));
    return found == table.idByFoldedName.end() ? 0 : found->second;
}

std::string registeredMessageName(uint32_t id)
{
    Registry& table = registry();
    std::lock_guard lock(table.mutex);
    // The first test keeps the unsigned subtraction from wrapping for an id below the range.
    if (id < kFirstRegisteredMessage || id - kFirstRegisteredMessage >= table.nameByIndex.size()) return {};
    return table.nameByIndex[id - kFirstRegisteredMessage];
}

}  // namespace norvane

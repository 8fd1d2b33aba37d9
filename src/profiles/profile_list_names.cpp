#include "profiles/profile_list_names.h"

#include "profiles/name_case.h"

namespace norvane {
namespace {

std::string addedName(size_t number)
{
    return "profile" + std::to_string(number);
}

}  // namespace

bool profileNameTaken(const std::vector<ProfileListEntry>& entries, const std::string& name, int except)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        if (static_cast<int>(i) != except && namesEqualIgnoringCase(entries[i].name, name)) return true;
    }
    return false;
}

std::string firstFreeAddedName(const std::vector<ProfileListEntry>& entries)
{
    // Each taken name rules out one number, so a free one lies within the first size + 1.
    size_t number = 1;
    while (profileNameTaken(entries, addedName(number))) ++number;
    return addedName(number);
}

void nameUnnamedEntries(std::vector<ProfileListEntry>& entries)
{
    // Names are only given, never freed, so the search goes on from the last number given.
    size_t number = 1;
    for (ProfileListEntry& entry : entries) {
        if (!entry.name.empty()) continue;
        while (profileNameTaken(entries, addedName(number))) ++number;
        entry.name = addedName(number++);
    }
}

std::string copiedProfileName(const std::vector<ProfileListEntry>& entries, const std::string& source)
{
    std::string name = source + " copy";
    while (profileNameTaken(entries, name)) name += " copy";
    return name;
}

std::string importedProfileName(const std::vector<ProfileListEntry>& entries, const std::string& base)
{
    std::string name = base;
    for (int number = 1; profileNameTaken(entries, name); ++number) {
        name += '(';
        name += std::to_string(number);
        name += ')';
    }
    return name;
}

}  // namespace norvane

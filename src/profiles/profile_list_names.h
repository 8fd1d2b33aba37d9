#pragma once

#include "profiles/profile_list.h"

#include <string>
#include <vector>

namespace norvane {

// The names the profile list gives new profiles. Names are compared without regard to case.

// True when an entry other than the one at index except bears the name.
bool profileNameTaken(const std::vector<ProfileListEntry>& entries, const std::string& name, int except = -1);

// The first free name of the series profile1, profile2, ...
std::string firstFreeAddedName(const std::vector<ProfileListEntry>& entries);

// Gives every entry with an empty name the next free name of the series profile1, profile2, ...
void nameUnnamedEntries(std::vector<ProfileListEntry>& entries);

// "<source> copy", with " copy" appended again while the name is taken.
std::string copiedProfileName(const std::vector<ProfileListEntry>& entries, const std::string& source);

// The base name, then "(1)", "(2)", ... appended one after the other while the name is taken:
// Game, Game(1), Game(1)(2).
std::string importedProfileName(const std::vector<ProfileListEntry>& entries, const std::string& base);

}  // namespace norvane

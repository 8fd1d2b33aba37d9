#pragma once

#include "editors/key_function_types.h"
#include "profiles/profile_records.h"

#include <cstddef>
#include <string>
#include <vector>

namespace norvane {

// Assignment types whose second code byte is a macro's index in the macro list: the macro played
// once, and the macro played repeatedly.
constexpr bool isMacroAssignment(const KeyCode& code)
{
    return code.code0 == kMacroFunction || code.code0 == kMacroRunsFunction;
}

// Whether a key of the list is assigned the macro at this index of the macro list.
bool assignsMacro(const std::vector<KeyEntry>& keys, std::size_t macroIndex);

// The key assignments after the macro at deletedIndex left the macro list: a key assigned that
// macro gets its default assignment back, and one assigned a later macro follows it one place
// down. True when a key changed.
bool renumberMacroAssignments(std::vector<KeyEntry>& keys, std::size_t deletedIndex);

// The same in the key list of a profile file's keyboard section. The file is rewritten only when
// a key changed; a file without a keyboard section (missing, damaged, another device's) is left
// as it is. True when it was rewritten.
bool renumberMacroAssignmentsInFile(const std::string& profilePath, std::size_t deletedIndex);

}  // namespace norvane

/*
 * Keeps key assignments in step with the macro list when a macro is deleted, both in a key list in
 * memory and in a profile file's keyboard section.
 */
#include "editors/macro_assignments.h"

#include "profiles/json_file.h"
#include "profiles/keyboard_profiledata.h"

#include <algorithm>

namespace norvane {
namespace {

// The keyboard is the first element of a profile's "Device".
bool hasKeyboardSection(const Json::Value& file)
{
    // Only an object whose "Device" array holds an object first counts; a missing or damaged file
    // fails here.
    if (!file.isObject()) return false;
    const Json::Value& devices = file["Device"];
    return devices.isArray() && !devices.empty() && devices[0].isObject();
}

}  // namespace

bool assignsMacro(const std::vector<KeyEntry>& keys, std::size_t macroIndex)
{
    return std::ranges::any_of(keys, [&](const KeyEntry& key) {
        return isMacroAssignment(key.assignment) && key.assignment.code1 == macroIndex;
    });
}

bool renumberMacroAssignments(std::vector<KeyEntry>& keys, std::size_t deletedIndex)
{
    bool changed = false;
    for (KeyEntry& key : keys) {
        // Keys assigned no macro, or an earlier macro, keep their assignment. For example, when
        // index 2 is deleted, a key on 2 gets its default back, a key on 5 moves to 4, and a key
        // on 1 stays.
        if (!isMacroAssignment(key.assignment) || key.assignment.code1 < deletedIndex) continue;
        if (key.assignment.code1 == deletedIndex) {
            key.assignment = key.defaultAssignment;
        } else {
            --key.assignment.code1;
        }
        changed = true;
    }
    return changed;
}

bool renumberMacroAssignmentsInFile(const std::string& profilePath, std::size_t deletedIndex)
{
    // Loading a file without the section would write the default one into it.
    if (!hasKeyboardSection(readjsonFile(profilePath))) return false;
    // Device 0 is the keyboard section checked above.
    CKeyboardProfiledata document;
    document.setDeviceIndex(0);
    document.loadOther(profilePath);
    std::vector<KeyEntry> keys = document.otherKeyList();
    if (!renumberMacroAssignments(keys, deletedIndex)) return false;
    document.setOtherKeyList(keys);
    document.saveOther(profilePath);
    return true;
}

}  // namespace norvane

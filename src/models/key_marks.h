#pragma once

#include "models/device_page.h"

namespace norvane {

inline constexpr KeyButtonMarks kUnmarkedKey{true, false};
inline constexpr KeyButtonMarks kMarkedKey{false, true};

// A key is changed when its assignment differs from its default assignment.
constexpr bool isChangedKey(const KeyEntry& key)
{
    return key.assignment != key.defaultAssignment;
}

// The marks of one key button after a key of its layer was selected: the selected button is
// marked, except that a marked one whose key is unchanged is cleared (selecting it again takes
// the mark off); another marked button keeps its mark only while its key is changed; another
// unmarked button keeps its unset image if it shows one and is otherwise left clear.
KeyButtonMarks keyMarksAfterSelection(const KeyButtonMarks& current, bool selected, bool changed);

}  // namespace norvane

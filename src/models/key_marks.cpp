/*
 * Works out the mark state of one key button when a key of its layer is selected.
 */
#include "models/key_marks.h"

namespace norvane {

KeyButtonMarks keyMarksAfterSelection(const KeyButtonMarks& current, bool selected, bool changed)
{
    if (current.keyFlag) {
        if (selected) return changed ? kMarkedKey : kUnmarkedKey;
        // An unselected marked button with a changed key keeps its marks exactly as they were.
        return changed ? current : kUnmarkedKey;
    }
    if (selected) return kMarkedKey;
    return current.unsetImageHidden ? kUnmarkedKey : current;
}

}  // namespace norvane

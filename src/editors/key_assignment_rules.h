#pragma once

#include "profiles/key_code.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norvane {

// The function categories of the key assignment editor: the user data of the function list's
// items and the page of each in the editor's tab layout.
enum KeyFunctionCategory : int {
    kDefaultFunctionCategory = 0,
    kMouseButtonCategory = 1,
    kMoveBurstCategory = 2,
    kWheelBurstCategory = 3,
    kDpiCategory = 4,
    kRepeatedClickCategory = 5,
    kKeyboardKeyCategory = 6,
    kMediaCategory = 7,
    kSystemCategory = 8,
    kMacroCategory = 9,
    kGunKeyCategory = 10,
    kCombinationCategory = 11,
};

// A list or option group with nothing chosen.
inline constexpr int kNoChoice = -1;
// The repeat-mode item that runs a macro a given number of times; items 0..3 are the modes the
// macro code carries itself.
inline constexpr int kMacroRunsItem = 4;
// The modifier options: none, then Ctrl, Shift, Alt and Win of the left hand.
inline constexpr int kModifierOptionCount = 5;

// The fields of a mouse-move or wheel burst: direction item and the numbers as typed.
struct BurstFields {
    int direction = kNoChoice;
    std::string count;
    std::string delay;
    std::string speed;

    friend bool operator==(const BurstFields&, const BurstFields&) = default;
};

// What the editor's controls hold, as plain values: list choices as item indexes (kNoChoice when
// none) and numbers as the text of their fields.
struct KeyAssignmentForm {
    int category = kNoChoice;
    int mouseButton = kNoChoice;
    BurstFields moveBurst;
    BurstFields wheelBurst;
    int dpi = kNoChoice;
    std::string clickInterval;
    std::string clickCount;
    // The key page: the modifier option, the keyboard table row named in the capture field (none
    // when the field is empty), and modifier bits of the shown code that no option stands for
    // (right-hand or several modifiers), kept so that an unchanged key is saved as it was.
    int modifierOption = kNoChoice;
    std::optional<std::size_t> keyRow;
    uint8_t hiddenModifiers = 0;
    int media = kNoChoice;
    int system = kNoChoice;
    int macro = kNoChoice;
    int repeatMode = kNoChoice;
    std::string macroRuns;
    int gunKey = kNoChoice;
    int combination = kNoChoice;

    friend bool operator==(const KeyAssignmentForm&, const KeyAssignmentForm&) = default;
};

// A number typed in a field, read like C's atoi: leading blanks, a sign and the digits that follow;
// anything else reads as 0. The caller truncates it to the width of the code byte it fills.
int readFieldNumber(std::string_view text);

// The code the form gives for the key being edited, whose assignment is `current` and whose
// factory function is `defaultCode`, with `macroCount` macros in the macro list. A choice the form
// cannot turn into a code (no item chosen, a macro no longer in the list) keeps `current`.
KeyCode buildAssignment(const KeyAssignmentForm& form, KeyCode current, KeyCode defaultCode, std::size_t macroCount);

// Puts `code` into the form as the editor shows it: its category and the fields of that category's
// page; the other pages keep what they hold. Returns the code the editor keeps as the current
// assignment: a keyboard code without modifiers whose key has no name is cleared to no key.
KeyCode showAssignment(KeyAssignmentForm& form, KeyCode code, KeyCode defaultCode, std::size_t macroCount);

// The starting values of every page: the first item of each list, no key, no modifier, a click
// interval of 50, a click count of 2 and one run of a macro.
void resetFields(KeyAssignmentForm& form);

// Names a keyboard code on the key page without showing it (the category stays): a key opened on
// another function starts its key page at its factory key, so that choosing the key page keeps
// the key doing what it did by default until another key is pressed. Codes of other types, and
// the shortcuts of the combination page, leave the form as it is.
void presetKeyPage(KeyAssignmentForm& form, KeyCode code);

// The language key of the keyboard table row whose code is exactly `code` (a key's factory function
// names the key); null when no row has it.
const char* keyboardNameOfCode(KeyCode code);

// A key pressed while the capture field had the focus, as keyboard table row `row`: the capture
// field names it and the modifier option stays as chosen (a modifier key pressed alone is that
// modifier, or a chord with the chosen one). Returns the row's code, the new current assignment;
// none for a row that is not a keyboard key.
std::optional<KeyCode> captureKeyRow(KeyAssignmentForm& form, std::size_t row);

}  // namespace norvane

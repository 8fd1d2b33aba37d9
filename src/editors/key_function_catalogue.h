#pragma once

#include "editors/key_function_types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace norvane {

// One selectable function: the language key of its display name and its code. A row's position
// in its table is the position of its item in the editor's drop-down list.
struct KeyFunctionRow {
    const char* nameKey;
    KeyCode code;
};

// The selectable functions, each table in drop-down order.
std::span<const KeyFunctionRow> keyboardTable();     // 142 rows
std::span<const KeyFunctionRow> comboTable();        // right Ctrl + a key
std::span<const KeyFunctionRow> mediaTable();        // media and browser controls
std::span<const KeyFunctionRow> systemTable();       // power, sleep, wake
std::span<const KeyFunctionRow> dpiTable();          // DPI up, down, cycle
std::span<const KeyFunctionRow> mouseButtonTable();  // left, middle, right, forward, back

// Name keys of lists whose codes are built from the row (gun key code1 = row) or from the
// editor's fields (move-burst direction), and those used only by the mouse's key editor.
std::span<const char* const> gunKeyNames();
std::span<const char* const> moveBurstDirectionNames();  // up, down, left, right
std::span<const char* const> furtherNameKeys();

// Row lookups; none for a row beyond the table.
std::optional<KeyFunctionRow> keyboardRow(std::size_t row);
std::optional<KeyCode> comboRow(std::size_t row);
std::optional<KeyCode> mediaRow(std::size_t row);
std::optional<KeyCode> systemRow(std::size_t row);
std::optional<KeyCode> dpiRow(std::size_t row);
std::optional<KeyCode> mouseButtonRow(std::size_t row);

// Reverse searches: the first row whose code1 and code2 equal the given bytes.
std::optional<std::size_t> findKeyboardRow(uint8_t code1, uint8_t code2);
std::optional<std::size_t> findComboRow(uint8_t code1, uint8_t code2);
std::optional<std::size_t> findMediaRow(uint8_t code1, uint8_t code2);
std::optional<std::size_t> findSystemRow(uint8_t code1, uint8_t code2);
std::optional<std::size_t> findDpiRow(uint8_t code1, uint8_t code2);
std::optional<std::size_t> findMouseButtonRow(uint8_t code1, uint8_t code2);

// A PC set-1 scan code: the code and whether the key sends the E0 prefix before it.
struct KeyScanCode {
    uint8_t code = 0;
    bool extended = false;

    bool operator==(const KeyScanCode&) const = default;
};

// The first keyboard row whose key sends this PC set-1 scan code with this extended (E0) flag.
// Only the first 113 rows (the keys of a real keyboard) carry a scan code. Num Lock counts as
// extended and Pause as not, as in keystroke messages, so that the two keys sharing 0x45 differ.
std::optional<std::size_t> findKeyboardRowByScanCode(uint8_t scanCode, bool extended);

// The scan code of the keyboard row with this HID keyboard usage (the eight modifiers as usages
// 0xE0..0xE7, left Ctrl first); none for a usage without such a row or without a scan code.
std::optional<KeyScanCode> scanCodeOfKeyboardUsage(uint8_t usage);

// How a keyboard-key code (type 0x20) is shown: as a key-combination row, or as a key row with
// at most one modifier shown apart from the key's name.
struct KeyboardCodeDisplay {
    std::optional<std::size_t> comboRow;
    std::optional<std::size_t> keyRow;
    uint8_t separateModifier = 0;
};
KeyboardCodeDisplay describeKeyboardCode(uint8_t code1, uint8_t code2);

}  // namespace norvane

/*
 * Tests turning pressed keys into keyboard table rows. capturedKeyOfX11Keycode and
 * capturedKeyOfRecord each yield a scan code with an extended flag, and findKeyboardRowByScanCode
 * maps that pair to a row. Records give a key only for key-down and system-key-down messages.
 */
#include "editors/key_capture.h"
#include "editors/key_function_catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace norvane {
namespace {

// X11 keycodes are evdev codes plus 8, so the cases list evdev numbers and add this.
constexpr uint32_t kX11Offset = 8;

// Yields nullopt when the keycode has no scan code or the scan code has no row.
std::optional<std::size_t> rowOfX11Keycode(uint32_t keycode)
{
    const std::optional<CapturedKey> key = capturedKeyOfX11Keycode(keycode);
    if (!key) return std::nullopt;
    return findKeyboardRowByScanCode(key->scanCode, key->extended);
}

TEST(KeyCapture, X11KeycodesFindTheirKeyboardRows)
{
    struct Case {
        const char* key;
        uint32_t evdevCode;
        std::size_t row;
    };
    const Case cases[] = {
        {"A", 30, 8},           {"left Ctrl", 29, 0},   {"right Ctrl", 97, 4},  {"left Win", 125, 3},
        {"Num Lock", 69, 86},   {"Pause", 119, 75},     {"Up", 103, 85},        {"keypad Enter", 96, 91},
        {"keypad *", 55, 88},   {"Print Screen", 99, 73}, {"Menu", 127, 103},   {"ISO backslash", 86, 104},
        {"F11", 87, 71},        {"Hangul", 122, 112},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowOfX11Keycode(c.evdevCode + kX11Offset), c.row) << c.key;
    }
}

// Every key of a real keyboard in the table can be captured, and only once.
TEST(KeyCapture, EveryKeyboardRowWithAScanCodeHasOneX11Key)
{
    // A multiset counts a row reached from two keycodes twice, which fails the once-only check;
    // the catalogue's row 113 shares backslash's scan code with row 53, so the count stops at 113.
    std::multiset<std::size_t> rows;
    for (uint32_t keycode = 0; keycode < 256; ++keycode) {
        if (const std::optional<std::size_t> row = rowOfX11Keycode(keycode)) rows.insert(*row);
    }
    for (std::size_t row = 0; row < 113; ++row) EXPECT_EQ(rows.count(row), 1u) << "row " << row;
    EXPECT_EQ(rows.size(), 113u);
}

TEST(KeyCapture, KeysWithoutAScanCodeAreNotCaptured)
{
    // Covers keycodes 0 and 8 below the evdev range, evdev 84 and volume up without a scan code,
    // and 300 beyond the 256 keycodes scanned above.
    for (uint32_t keycode : {0u, 8u, 84u + kX11Offset, 115u + kX11Offset /* volume up */, 300u}) {
        EXPECT_FALSE(capturedKeyOfX11Keycode(keycode)) << keycode;
    }
}

TEST(KeyCapture, RecordsGiveKeyDownsOnly)
{
    EXPECT_EQ(capturedKeyOfRecord(kKeyDownMessage, 0x1E, 0), (CapturedKey{0x1E, false}));
    // The 0x21 flags argument marks the system key-down as extended.
    EXPECT_EQ(capturedKeyOfRecord(kSystemKeyDownMessage, 0x38, 0x21), (CapturedKey{0x38, true}));
    EXPECT_FALSE(capturedKeyOfRecord(0x0101, 0x1E, 0));  // key up
    EXPECT_FALSE(capturedKeyOfRecord(0x0105, 0x38, 1));  // system key up
    // A scan value past one byte gives no key.
    EXPECT_FALSE(capturedKeyOfRecord(kKeyDownMessage, 0x11E, 0));
}

}  // namespace
}  // namespace norvane

#include "editors/key_function_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace norvane {
namespace {

TEST(KeyCode, PacksAndUnpacksTheProfileNumber)
{
    EXPECT_EQ(packKeyCode({0x20, 0x10, 0x06}), 0x201006u);
    EXPECT_EQ(unpackKeyCode(0x201006), (KeyCode{0x20, 0x10, 0x06}));
    for (const KeyCode code : {KeyCode{0, 0, 0}, KeyCode{0xD0, 0xA2, 5}, KeyCode{0xFF, 0xFF, 0xFF}}) {
        EXPECT_EQ(unpackKeyCode(packKeyCode(code)), code);
    }
    // Only bits 0..23 of a stored number carry the code.
    EXPECT_EQ(unpackKeyCode(0x7F300192), (KeyCode{0x30, 0x01, 0x92}));
}

TEST(KeyFunctionCatalogue, TablesHaveTheirRowCountsAndUniqueNames)
{
    EXPECT_EQ(keyboardTable().size(), 142u);
    EXPECT_EQ(comboTable().size(), 11u);
    EXPECT_EQ(mediaTable().size(), 18u);
    EXPECT_EQ(systemTable().size(), 3u);
    EXPECT_EQ(dpiTable().size(), 3u);
    EXPECT_EQ(mouseButtonTable().size(), 5u);
    EXPECT_EQ(gunKeyNames().size(), 4u);
    EXPECT_EQ(moveBurstDirectionNames().size(), 4u);
    EXPECT_EQ(furtherNameKeys().size(), 7u);

    // A slip in the long keyboard table shows up as a repeated name or code.
    std::set<std::string> names;
    std::set<uint32_t> codes;
    for (const KeyFunctionRow& row : keyboardTable()) {
        EXPECT_TRUE(names.insert(row.nameKey).second) << row.nameKey;
        EXPECT_TRUE(codes.insert(packKeyCode(row.code)).second) << row.nameKey;
    }
}

struct RowCase {
    std::size_t row;
    const char* nameKey;
    KeyCode code;
    std::size_t foundRow;  // the reverse search compares code1 and code2 only, first match
};

TEST(KeyFunctionCatalogue, KeyboardRowsAndTheirReverseSearch)
{
    const RowCase cases[] = {
        {0, "keyboard_key_LCtrl", {0x20, 0x01, 0x00}, 0},
        {4, "keyboard_key_RCtrl", {0x20, 0x10, 0x00}, 4},
        {8, "keyboard_key_A", {0x20, 0x00, 0x04}, 8},
        {43, "keyboard_key_0", {0x20, 0x00, 0x27}, 43},
        {53, "keyboard_key_xiegang", {0x20, 0x00, 0x31}, 53},
        {54, "keyboard_key_;", {0x20, 0x00, 0x33}, 54},
        {81, "keyboard_key_Page Down", {0x20, 0x00, 0x4E}, 81},
        {102, "keyboard_key_Decimal", {0x20, 0x00, 0x63}, 102},
        {103, "keyboard_key_App", {0x20, 0x00, 0x65}, 103},
        {104, "keyboard_key_K45", {0x20, 0x00, 0x64}, 104},
        {113, "keyboard_key_K42", {0x20, 0x00, 0x32}, 113},
        {114, "keyboard_key_Launch App2", {0x30, 0x92, 0x01}, 114},
        {130, "wed_stop", {0x30, 0x26, 0x02}, 130},
        {131, "keyboard_key_Launch Media Select", {0x30, 0x83, 0x01}, 131},
        {134, "keyboard_key_Wakeup", {0x40, 0x04, 0x00}, 2},  // left Alt has the same bytes
        {139, "keyboard_key_M5", {0xD0, 0xA2, 0x05}, 139},
        {141, "keyboard_key_GM", {0xA0, 0x1B, 0x00}, 141},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.nameKey);
        const auto row = keyboardRow(c.row);
        ASSERT_TRUE(row);
        EXPECT_STREQ(row->nameKey, c.nameKey);
        EXPECT_EQ(row->code, c.code);
        EXPECT_EQ(findKeyboardRow(c.code.code1, c.code.code2), c.foundRow);
    }
    EXPECT_FALSE(keyboardRow(142));
    EXPECT_FALSE(findKeyboardRow(0x00, 0x66));
}

TEST(KeyFunctionCatalogue, OtherTablesAndTheirReverseSearch)
{
    EXPECT_EQ(comboRow(4), (KeyCode{0x20, 0x10, 0x06}));
    EXPECT_EQ(findComboRow(0x10, 0x2E), 10u);
    EXPECT_EQ(mediaRow(10), (KeyCode{0x30, 0x26, 0x02}));
    EXPECT_EQ(findMediaRow(0x8A, 0x01), 17u);
    EXPECT_EQ(systemRow(2), (KeyCode{0x40, 0x04, 0x00}));
    EXPECT_EQ(findSystemRow(0x02, 0x00), 1u);
    EXPECT_EQ(dpiRow(2), (KeyCode{0x13, 0x03, 0x00}));
    EXPECT_EQ(findDpiRow(0x01, 0x00), 0u);
    EXPECT_EQ(mouseButtonRow(1), (KeyCode{0x10, 0x04, 0x00}));
    EXPECT_EQ(findMouseButtonRow(0x08, 0x00), 4u);

    EXPECT_FALSE(comboRow(11));
    EXPECT_FALSE(mediaRow(18));
    EXPECT_FALSE(findMouseButtonRow(0x20, 0x00));
    EXPECT_FALSE(findSystemRow(0x03, 0x00));
}

struct DisplayCase {
    uint8_t code1;
    uint8_t code2;
    std::optional<std::size_t> comboRow;
    std::optional<std::size_t> keyRow;
    uint8_t separateModifier;
};

TEST(KeyFunctionCatalogue, DescribesKeyboardCodes)
{
    const DisplayCase cases[] = {
        {0x10, 0x06, 4, std::nullopt, 0},     // right Ctrl + C is "custem_copy"
        {0x10, 0x00, std::nullopt, 4, 0},     // right Ctrl alone
        {0x00, 0x04, std::nullopt, 8, 0},     // A
        {0x02, 0x04, std::nullopt, 8, 0x02},  // left Shift shown apart from A
        {0x20, 0x04, std::nullopt, 8, 0x20},  // right Shift too, though the editor has no option for it
        {0x10, 0x05, std::nullopt, 9, 0x10},  // right Ctrl + B is no combination
        {0x03, 0x04, std::nullopt, std::nullopt, 0},  // two modifiers: no name
        {0x00, 0x66, std::nullopt, std::nullopt, 0},  // usage without a row
        {0xE9, 0x00, std::nullopt, std::nullopt, 0},  // consumer bytes under the keyboard type
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.code1) << " " << int(c.code2));
        const KeyboardCodeDisplay display = describeKeyboardCode(c.code1, c.code2);
        EXPECT_EQ(display.comboRow, c.comboRow);
        EXPECT_EQ(display.keyRow, c.keyRow);
        EXPECT_EQ(display.separateModifier, c.separateModifier);
    }
    EXPECT_STREQ(comboTable()[4].nameKey, "custem_copy");
}

struct ScanCase {
    uint8_t scanCode;
    bool extended;
    std::optional<std::size_t> row;
};

TEST(KeyFunctionCatalogue, FindsKeysByScanCode)
{
    const ScanCase cases[] = {
        {0x1D, false, 0},    // left Ctrl
        {0x1D, true, 4},     // right Ctrl (E0 1D)
        {0x38, true, 6},     // right Alt
        {0x1E, false, 8},    // A
        {0x2C, false, 33},   // Z
        {0x0B, false, 43},   // 0
        {0x2B, false, 53},   // backslash, also the ISO key of row 113
        {0x57, false, 71},   // F11
        {0x45, false, 75},   // Pause
        {0x53, true, 79},    // Delete
        {0x4B, true, 83},    // left arrow
        {0x48, true, 85},    // up arrow
        {0x45, true, 86},    // Num Lock
        {0x35, true, 87},    // keypad /
        {0x1C, true, 91},    // keypad Enter
        {0x4F, false, 92},   // keypad 1
        {0x5D, true, 103},   // Application
        {0xF2, false, 112},  // Hangul
        {0x1E, true, std::nullopt},
        {0x00, false, std::nullopt},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.scanCode) << (c.extended ? " E0" : ""));
        EXPECT_EQ(findKeyboardRowByScanCode(c.scanCode, c.extended), c.row);
    }
}

}  // namespace
}  // namespace norvane

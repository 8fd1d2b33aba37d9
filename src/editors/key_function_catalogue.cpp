/*
 * Holds the constant tables of key functions offered by the key editor's drop-down lists, each row
 * pairing a display-name key with a three-byte code (function type in code0, then code1 and
 * code2). It answers lookups both ways: from a list position to a code, and from code bytes back
 * to the first row that carries them. The first 113 keyboard rows line up index for index with a
 * table of PC set-1 scan codes, so a captured key press can become a keyboard row and a HID usage
 * can become a scan code. describeKeyboardCode chooses how a stored keyboard-key code is shown.
 * All tables are constexpr, so the functions share no mutable state.
 */
#include "editors/key_function_catalogue.h"

#include <array>
#include <bit>

namespace norvane {
namespace {

// A plain key is type 0x20 with no modifier bits in code1 and its HID keyboard usage in code2;
// key(..., 0x04) gives {0x20, 0x00, 0x04}, which findKeyRow(0, 0x04) finds at row 8.
constexpr KeyFunctionRow key(const char* nameKey, uint8_t usage)
{
    return {nameKey, {kKeyboardKeyFunction, 0, usage}};
}

// A modifier is its bit in code1 with usage 0 in code2, so LCtrl is {0x20, 0x01, 0x00};
// describeKeyboardCode matches a lone modifier exactly this way before it tries to split a
// modifier from a key.
constexpr KeyFunctionRow modifier(const char* nameKey, uint8_t modifierBit)
{
    return {nameKey, {kKeyboardKeyFunction, modifierBit, 0}};
}

// Consumer usages are 16-bit; the code carries the low byte first.
constexpr KeyFunctionRow consumer(const char* nameKey, uint16_t usage)
{
    // Example: 0x0223 gives code1 0x23 and code2 0x02, the bytes findMediaRow needs to find it.
    return {nameKey, {kConsumerFunction, static_cast<uint8_t>(usage & 0xFF), static_cast<uint8_t>(usage >> 8)}};
}

constexpr KeyFunctionRow typed(const char* nameKey, uint8_t code0, uint8_t code1, uint8_t code2 = 0)
{
    // Takes the three bytes as given, for function types the helpers above do not build; code2
    // defaults to 0, so typed(..., kSystemControlFunction, 0x01) is {0x40, 0x01, 0x00}.
    return {nameKey, {code0, code1, code2}};
}

// Row i for i below 113 has its scan code at index i of kKeyboardScanCodes, from LCtrl at row 0 to
// K151 at row 112, so inserting or moving a row here needs the same change there. Some rows repeat
// another row's code1 and code2 under another type, e.g. Power {0x40, 0x01, 0x00} and LCtrl {0x20,
// 0x01, 0x00}.
constexpr std::array<KeyFunctionRow, 142> kKeyboardRows{{
    modifier("keyboard_key_LCtrl", 0x01),
    modifier("keyboard_key_LShift", 0x02),
    modifier("keyboard_key_LAlt", 0x04),
    modifier("keyboard_key_LWin", 0x08),
    modifier("keyboard_key_RCtrl", 0x10),
    modifier("keyboard_key_RShift", 0x20),
    modifier("keyboard_key_RAlt", 0x40),
    modifier("keyboard_key_RWin", 0x80),
    key("keyboard_key_A", 0x04),
    key("keyboard_key_B", 0x05),
    key("keyboard_key_C", 0x06),
    key("keyboard_key_D", 0x07),
    key("keyboard_key_E", 0x08),
    key("keyboard_key_F", 0x09),
    key("keyboard_key_G", 0x0A),
    key("keyboard_key_H", 0x0B),
    key("keyboard_key_I", 0x0C),
    key("keyboard_key_J", 0x0D),
    key("keyboard_key_K", 0x0E),
    key("keyboard_key_L", 0x0F),
    key("keyboard_key_M", 0x10),
    key("keyboard_key_N", 0x11),
    key("keyboard_key_O", 0x12),
    key("keyboard_key_P", 0x13),
    key("keyboard_key_Q", 0x14),
    key("keyboard_key_R", 0x15),
    key("keyboard_key_S", 0x16),
    key("keyboard_key_T", 0x17),
    key("keyboard_key_U", 0x18),
    key("keyboard_key_V", 0x19),
    key("keyboard_key_W", 0x1A),
    key("keyboard_key_X", 0x1B),
    key("keyboard_key_Y", 0x1C),
    key("keyboard_key_Z", 0x1D),
    key("keyboard_key_1", 0x1E),
    key("keyboard_key_2", 0x1F),
    key("keyboard_key_3", 0x20),
    key("keyboard_key_4", 0x21),
    key("keyboard_key_5", 0x22),
    key("keyboard_key_6", 0x23),
    key("keyboard_key_7", 0x24),
    key("keyboard_key_8", 0x25),
    key("keyboard_key_9", 0x26),
    key("keyboard_key_0", 0x27),
    key("keyboard_key_Enter", 0x28),
    key("keyboard_key_Esc", 0x29),
    key("keyboard_key_BackSpace", 0x2A),
    key("keyboard_key_Tab", 0x2B),
    key("keyboard_key_Space", 0x2C),
    key("keyboard_key_-", 0x2D),
    key("keyboard_key_=", 0x2E),
    key("keyboard_key_[", 0x2F),
    key("keyboard_key_]", 0x30),
    key("keyboard_key_xiegang", 0x31),
    key("keyboard_key_;", 0x33),
    key("keyboard_key_'", 0x34),
    key("keyboard_key_`", 0x35),
    key("keyboard_key_<", 0x36),
    key("keyboard_key_.", 0x37),
    key("keyboard_key_/", 0x38),
    key("keyboard_key_Caplk", 0x39),
    key("keyboard_key_F1", 0x3A),
    key("keyboard_key_F2", 0x3B),
    key("keyboard_key_F3", 0x3C),
    key("keyboard_key_F4", 0x3D),
    key("keyboard_key_F5", 0x3E),
    key("keyboard_key_F6", 0x3F),
    key("keyboard_key_F7", 0x40),
    key("keyboard_key_F8", 0x41),
    key("keyboard_key_F9", 0x42),
    key("keyboard_key_F10", 0x43),
    key("keyboard_key_F11", 0x44),
    key("keyboard_key_F12", 0x45),
    key("keyboard_key_Print Scr", 0x46),
    key("keyboard_key_Scroll Lock", 0x47),
    key("keyboard_key_Pause", 0x48),
    key("keyboard_key_Insert", 0x49),
    key("keyboard_key_Home", 0x4A),
    key("keyboard_key_Page Up", 0x4B),
    key("keyboard_key_Delete", 0x4C),
    key("keyboard_key_End", 0x4D),
    key("keyboard_key_Page Down", 0x4E),
    key("keyboard_key_Right", 0x4F),
    key("keyboard_key_Left", 0x50),
    key("keyboard_key_Down", 0x51),
    key("keyboard_key_Up", 0x52),
    key("keyboard_key_Num Lock", 0x53),
    key("keyboard_key_Num /", 0x54),
    key("keyboard_key_Num *", 0x55),
    key("keyboard_key_Num -", 0x56),
    key("keyboard_key_Num +", 0x57),
    key("keyboard_key_Num Enter", 0x58),
    key("keyboard_key_Num 1", 0x59),
    key("keyboard_key_Num 2", 0x5A),
    key("keyboard_key_Num 3", 0x5B),
    key("keyboard_key_Num 4", 0x5C),
    key("keyboard_key_Num 5", 0x5D),
    key("keyboard_key_Num 6", 0x5E),
    key("keyboard_key_Num 7", 0x5F),
    key("keyboard_key_Num 8", 0x60),
    key("keyboard_key_Num 9", 0x61),
    key("keyboard_key_Num 0", 0x62),
    key("keyboard_key_Decimal", 0x63),
    key("keyboard_key_App", 0x65),
    key("keyboard_key_K45", 0x64),
    key("keyboard_key_K56", 0x87),
    key("keyboard_key_K14", 0x89),
    key("keyboard_key_K107", 0x85),
    key("keyboard_key_K131", 0x8B),
    key("keyboard_key_K132", 0x8A),
    key("keyboard_key_K133", 0x88),
    key("keyboard_key_K150", 0x91),
    key("keyboard_key_K151", 0x90),
    key("keyboard_key_K42", 0x32),
    consumer("keyboard_key_Launch App2", 0x0192),
    consumer("keyboard_key_Browaer Home", 0x0223),
    consumer("keyboard_key_Media Play Pause", 0x00CD),
    consumer("keyboard_key_Browser Search", 0x0221),
    consumer("keyboard_key_Launch Mail", 0x018A),
    consumer("keyboard_key_Volume Up", 0x00E9),
    consumer("keyboard_key_Volume Mute", 0x00E2),
    consumer("keyboard_key_Media Stop", 0x00B7),
    consumer("keyboard_key_Volume Down", 0x00EA),
    consumer("keyboard_key_Browser Favorites", 0x022A),
    consumer("keyboard_key_Browser ForWard", 0x0225),
    consumer("keyboard_key_Browser Back", 0x0224),
    consumer("keyboard_key_Media Prev Track", 0x00B6),
    consumer("keyboard_key_Media Next Track", 0x00B5),
    consumer("keyboard_key_Computer", 0x0194),
    consumer("keyboard_key_Browser Refresh", 0x0227),
    consumer("wed_stop", 0x0226),
    consumer("keyboard_key_Launch Media Select", 0x0183),
    typed("keyboard_key_Power", kSystemControlFunction, 0x01),
    typed("keyboard_key_Sleep", kSystemControlFunction, 0x02),
    typed("keyboard_key_Wakeup", kSystemControlFunction, 0x04),
    typed("keyboard_key_M1", kOnboardMacroFunction, 0xA2, 1),
    typed("keyboard_key_M2", kOnboardMacroFunction, 0xA2, 2),
    typed("keyboard_key_M3", kOnboardMacroFunction, 0xA2, 3),
    typed("keyboard_key_M4", kOnboardMacroFunction, 0xA2, 4),
    typed("keyboard_key_M5", kOnboardMacroFunction, 0xA2, 5),
    typed("keyboard_key_FN", kSpecialKeyFunction, 0x01),
    typed("keyboard_key_GM", kSpecialKeyFunction, 0x1B),
}};

constexpr KeyScanCode plain(uint8_t code) { return {code, false}; }
constexpr KeyScanCode e0(uint8_t code) { return {code, true}; }

// Set-1 scan codes of keyboard rows 0..112, row by row. The international keys (rows 104..112)
// use the codes of the usual USB-to-PS/2 translation. Row 113 (usage 0x32, the ISO key beside
// Enter) has none: it sends the same 0x2B as the backslash key, which the lookup finds first.
constexpr std::array<KeyScanCode, 113> kKeyboardScanCodes{{
    plain(0x1D), plain(0x2A), plain(0x38), e0(0x5B), e0(0x1D), plain(0x36), e0(0x38), e0(0x5C),
    // A..Z
    plain(0x1E), plain(0x30), plain(0x2E), plain(0x20), plain(0x12), plain(0x21), plain(0x22),
    plain(0x23), plain(0x17), plain(0x24), plain(0x25), plain(0x26), plain(0x32), plain(0x31),
    plain(0x18), plain(0x19), plain(0x10), plain(0x13), plain(0x1F), plain(0x14), plain(0x16),
    plain(0x2F), plain(0x11), plain(0x2D), plain(0x15), plain(0x2C),
    // 1..9, 0
    plain(0x02), plain(0x03), plain(0x04), plain(0x05), plain(0x06), plain(0x07), plain(0x08),
    plain(0x09), plain(0x0A), plain(0x0B),
    // Enter, Esc, Backspace, Tab, Space
    plain(0x1C), plain(0x01), plain(0x0E), plain(0x0F), plain(0x39),
    // - = [ ] backslash
    plain(0x0C), plain(0x0D), plain(0x1A), plain(0x1B), plain(0x2B),
    // ; ' ` , . /
    plain(0x27), plain(0x28), plain(0x29), plain(0x33), plain(0x34), plain(0x35),
    // Caps Lock
    plain(0x3A),
    // F1..F12
    plain(0x3B), plain(0x3C), plain(0x3D), plain(0x3E), plain(0x3F), plain(0x40), plain(0x41),
    plain(0x42), plain(0x43), plain(0x44), plain(0x57), plain(0x58),
    // Print Screen, Scroll Lock, Pause, Insert, Home, Page Up, Delete, End, Page Down, arrows
    e0(0x37), plain(0x46), plain(0x45), e0(0x52), e0(0x47), e0(0x49), e0(0x53), e0(0x4F),
    e0(0x51), e0(0x4D), e0(0x4B), e0(0x50), e0(0x48),
    // Num Lock, keypad / * - + Enter, keypad 1..9, 0, decimal point
    e0(0x45), e0(0x35), plain(0x37), plain(0x4A), plain(0x4E), e0(0x1C), plain(0x4F), plain(0x50),
    plain(0x51), plain(0x4B), plain(0x4C), plain(0x4D), plain(0x47), plain(0x48), plain(0x49),
    plain(0x52), plain(0x53),
    // Application
    e0(0x5D),
    // K45 (ISO \), K56 (Ro), K14 (Yen), K107 (keypad comma), K131 (Muhenkan), K132 (Henkan),
    // K133 (Katakana/Hiragana), K150 (Hanja), K151 (Hangul)
    plain(0x56), plain(0x73), plain(0x7D), plain(0x7E), plain(0x7B), plain(0x79), plain(0x70),
    plain(0xF1), plain(0xF2),
}};

// Every key must be found by its own scan code, so no two rows may share one.
constexpr bool scanCodesDistinct()
{
    // Each pair is compared once, 6328 comparisons for 113 entries, all evaluated at compile time
    // for the static_assert.
    for (std::size_t i = 0; i < kKeyboardScanCodes.size(); ++i) {
        for (std::size_t j = i + 1; j < kKeyboardScanCodes.size(); ++j) {
            // Two entries clash only when code and extended flag both match, so Pause plain(0x45)
            // and Num Lock e0(0x45) may coexist.
            if (kKeyboardScanCodes[i].code == kKeyboardScanCodes[j].code &&
                kKeyboardScanCodes[i].extended == kKeyboardScanCodes[j].extended) {
                return false;
            }
        }
    }
    return true;
}
// An edit to the scan-code table that gives two keys the same code stops the build here instead of
// leaving the later key unreachable.
static_assert(scanCodesDistinct());

// Every row is right Ctrl (0x10) in code1 plus one HID usage in code2, e.g. custem_copy is 0x10
// with 0x06 (C); describeKeyboardCode looks here first whenever code1 is exactly 0x10.
constexpr std::array<KeyFunctionRow, 11> kComboRows{{
    typed("custem_open", kKeyboardKeyFunction, kRightCtrlModifier, 0x12),
    typed("custem_new", kKeyboardKeyFunction, kRightCtrlModifier, 0x11),
    typed("custem_undo", kKeyboardKeyFunction, kRightCtrlModifier, 0x1D),
    typed("custem_save", kKeyboardKeyFunction, kRightCtrlModifier, 0x16),
    typed("custem_copy", kKeyboardKeyFunction, kRightCtrlModifier, 0x06),
    typed("custem_cut", kKeyboardKeyFunction, kRightCtrlModifier, 0x1B),
    typed("custem_paste", kKeyboardKeyFunction, kRightCtrlModifier, 0x19),
    typed("custem_find", kKeyboardKeyFunction, kRightCtrlModifier, 0x09),
    typed("custem_select_all", kKeyboardKeyFunction, kRightCtrlModifier, 0x04),
    typed("custem_narrow", kKeyboardKeyFunction, kRightCtrlModifier, 0x2D),
    typed("custem_magnify", kKeyboardKeyFunction, kRightCtrlModifier, 0x2E),
}};

// Each code here is also one of the keyboard table's consumer rows 114..131, in another order, so
// the row depends on the table searched: Volume Up 0x00E9 is row 6 here and row 119 there.
constexpr std::array<KeyFunctionRow, 18> kMediaRows{{
    consumer("media_text", 0x0183),
    consumer("media_play", 0x00CD),
    consumer("media_stop", 0x00B7),
    consumer("media_prev", 0x00B6),
    consumer("media_next", 0x00B5),
    consumer("media_vol_sub", 0x00EA),
    consumer("media_vol_add", 0x00E9),
    consumer("media_mute", 0x00E2),
    consumer("web_text", 0x0223),
    consumer("web_refresh", 0x0227),
    consumer("wed_stop", 0x0226),
    consumer("wed_back", 0x0224),
    consumer("wed_forward", 0x0225),
    consumer("wed_favorite", 0x022A),
    consumer("web_search", 0x0221),
    consumer("media_mypc", 0x0194),
    consumer("media_calc", 0x0192),
    consumer("media_mail", 0x018A),
}};

// The same three codes are keyboard rows 132..134.
constexpr std::array<KeyFunctionRow, 3> kSystemRows{{
    typed("system_power", kSystemControlFunction, 0x01),
    typed("system_sleep", kSystemControlFunction, 0x02),
    typed("system_wake_up", kSystemControlFunction, 0x04),
}};

constexpr std::array<KeyFunctionRow, 3> kDpiRows{{
    typed("mouse_key_DPI_add", kDpiStepFunction, 1),
    typed("mouse_key_DPI_sub", kDpiStepFunction, 2),
    typed("mouse_key_DPI_loop", kDpiStepFunction, 3),
}};

// Listed in display order, not bit order: middle (0x04) precedes right (0x02), so
// findMouseButtonRow(0x02, 0) gives row 2 and findMouseButtonRow(0x04, 0) gives row 1.
constexpr std::array<KeyFunctionRow, 5> kMouseButtonRows{{
    typed("mouse_key_left", kMouseButtonFunction, 0x01),
    typed("mouse_key_middle", kMouseButtonFunction, 0x04),
    typed("mouse_key_right", kMouseButtonFunction, 0x02),
    typed("mouse_key_forward", kMouseButtonFunction, 0x10),
    typed("mouse_key_back", kMouseButtonFunction, 0x08),
}};

constexpr std::array<const char*, 4> kGunKeyNames{"gun_1_txt", "gun_2_txt", "gun_3_txt", "gun_4_txt"};

constexpr std::array<const char*, 4> kMoveBurstDirectionNames{
    "mouse_key_up_Swing", "mouse_key_down_Swing", "mouse_key_left_Swing", "mouse_key_right_Swing"};

constexpr std::array<const char*, 7> kFurtherNameKeys{
    "mouse_key_fire_key", "mouse_key_shortcut_key", "win_key_text", "mouse_key_smart_key",
    "com_key_nothing",    "mouse_key_DPI_shift",    "show_window"};

// Shared by the per-table row accessors; a row at or past the end, e.g. row 11 of the 11-row combo
// table, gives none instead of reading out of range.
std::optional<KeyCode> codeAt(std::span<const KeyFunctionRow> table, std::size_t row)
{
    if (row >= table.size()) return std::nullopt;
    return table[row].code;
}

// Compares only code1 and code2, not the type in code0, and returns the first hit; in the keyboard
// table (0x01, 0x00) therefore gives LCtrl at row 0, never Power at row 132 or FN at row 140.
std::optional<std::size_t> findRow(std::span<const KeyFunctionRow> table, uint8_t code1, uint8_t code2)
{
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (table[row].code.code1 == code1 && table[row].code.code2 == code2) return row;
    }
    return std::nullopt;
}

// Only rows of keyboard keys: a consumer row's bytes would otherwise name a modifier mask.
std::optional<std::size_t> findKeyRow(uint8_t code1, uint8_t code2)
{
    for (std::size_t row = 0; row < kKeyboardRows.size(); ++row) {
        const KeyCode code = kKeyboardRows[row].code;
        // Requiring type 0x20 also keeps the system, macro and special rows, whose bytes repeat
        // modifier rows, from being taken as keys.
        if (code.code0 == kKeyboardKeyFunction && code.code1 == code1 && code.code2 == code2) return row;
    }
    return std::nullopt;
}

}  // namespace

// Each span views a constexpr array with static storage, so it stays valid for the whole run.
std::span<const KeyFunctionRow> keyboardTable() { return kKeyboardRows; }
std::span<const KeyFunctionRow> comboTable() { return kComboRows; }
std::span<const KeyFunctionRow> mediaTable() { return kMediaRows; }
std::span<const KeyFunctionRow> systemTable() { return kSystemRows; }
std::span<const KeyFunctionRow> dpiTable() { return kDpiRows; }
std::span<const KeyFunctionRow> mouseButtonTable() { return kMouseButtonRows; }

std::span<const char* const> gunKeyNames() { return kGunKeyNames; }
std::span<const char* const> moveBurstDirectionNames() { return kMoveBurstDirectionNames; }
std::span<const char* const> furtherNameKeys() { return kFurtherNameKeys; }

// Unlike the other row accessors, this returns the whole row, name key included.
std::optional<KeyFunctionRow> keyboardRow(std::size_t row)
{
    if (row >= kKeyboardRows.size()) return std::nullopt;
    return kKeyboardRows[row];
}

std::optional<KeyCode> comboRow(std::size_t row) { return codeAt(kComboRows, row); }
std::optional<KeyCode> mediaRow(std::size_t row) { return codeAt(kMediaRows, row); }
std::optional<KeyCode> systemRow(std::size_t row) { return codeAt(kSystemRows, row); }
std::optional<KeyCode> dpiRow(std::size_t row) { return codeAt(kDpiRows, row); }
std::optional<KeyCode> mouseButtonRow(std::size_t row) { return codeAt(kMouseButtonRows, row); }

// Searches all 142 rows without checking code0, so consumer, system and macro rows can be found by
// their bytes too; describeKeyboardCode uses findKeyRow instead.
std::optional<std::size_t> findKeyboardRow(uint8_t code1, uint8_t code2)
{
    return findRow(kKeyboardRows, code1, code2);
}

// The bytes are those of a stored keyboard-key code: (0x10, 0x19) gives row 6, custem_paste.
std::optional<std::size_t> findComboRow(uint8_t code1, uint8_t code2)
{
    return findRow(kComboRows, code1, code2);
}

// Give the usage split as stored, low byte first: Volume Down 0x00EA is looked up as (0xEA, 0x00)
// and gives row 5.
std::optional<std::size_t> findMediaRow(uint8_t code1, uint8_t code2)
{
    return findRow(kMediaRows, code1, code2);
}

std::optional<std::size_t> findSystemRow(uint8_t code1, uint8_t code2)
{
    return findRow(kSystemRows, code1, code2);
}

std::optional<std::size_t> findDpiRow(uint8_t code1, uint8_t code2)
{
    return findRow(kDpiRows, code1, code2);
}

std::optional<std::size_t> findMouseButtonRow(uint8_t code1, uint8_t code2)
{
    return findRow(kMouseButtonRows, code1, code2);
}

std::optional<std::size_t> findKeyboardRowByScanCode(uint8_t scanCode, bool extended)
{
    // The table index is the keyboard row, so the first match is the answer and always below 113;
    // the static_assert keeps it unique. (0x45, true) gives Num Lock at row 86, (0x45, false)
    // gives Pause at row 75.
    for (std::size_t row = 0; row < kKeyboardScanCodes.size(); ++row) {
        if (kKeyboardScanCodes[row].code == scanCode && kKeyboardScanCodes[row].extended == extended) return row;
    }
    return std::nullopt;
}

std::optional<KeyScanCode> scanCodeOfKeyboardUsage(uint8_t usage)
{
    constexpr uint8_t kFirstModifierUsage = 0xE0;
    // A modifier usage becomes its bit and is looked up as a modifier row: 0xE4 gives 1 << 4 =
    // 0x10, RCtrl at row 4, scan code e0(0x1D). Usages 0xE8 and above shift the bit out of the
    // byte, the cast leaves 0, and (0, 0) matches no row. Any other usage is looked up as a plain
    // key.
    const std::optional<std::size_t> row = usage >= kFirstModifierUsage
        ? findKeyRow(static_cast<uint8_t>(1u << (usage - kFirstModifierUsage)), 0)
        : findKeyRow(0, usage);
    // Usage 0x32 finds K42 at row 113, which has no scan code, so it gives none like an unknown
    // usage.
    if (!row || *row >= kKeyboardScanCodes.size()) return std::nullopt;
    return kKeyboardScanCodes[*row];
}

KeyboardCodeDisplay describeKeyboardCode(uint8_t code1, uint8_t code2)
{
    KeyboardCodeDisplay display;
    // Right Ctrl with a combination key is one of the named combinations, not Ctrl + a key.
    if (code1 == kRightCtrlModifier) {
        // Right Ctrl with a usage outside the combo table, e.g. (0x10, 0x05), falls through and is
        // later shown as key B with right Ctrl apart.
        display.comboRow = findComboRow(code1, code2);
        if (display.comboRow) return display;
    }
    // An exact match is a plain key (code1 0) or a lone modifier (code2 0): (0x02, 0x00) gives
    // LShift at row 1 and no separate modifier.
    display.keyRow = findKeyRow(code1, code2);
    if (display.keyRow) return display;
    // Only one modifier bit can be split off: (0x02, 0x04) gives row 8 (A) with separateModifier
    // 0x02, while Ctrl+Shift (0x03, 0x04) fails has_single_bit and leaves both rows empty.
    if (std::has_single_bit(code1) && code2 != 0) {
        display.keyRow = findKeyRow(0, code2);
        // Set only when the key row exists, so a non-zero separateModifier always comes with
        // keyRow.
        if (display.keyRow) display.separateModifier = code1;
    }
    return display;
}

}  // namespace norvane

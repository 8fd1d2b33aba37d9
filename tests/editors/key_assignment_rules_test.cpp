/*
 * Tests the rules that turn the key-assignment form into a three-byte key code and back again.
 * buildAssignment reads the chosen category and that page's fields, given the key's current code,
 * its factory default code and the number of macros listed. showAssignment does the reverse: it
 * sets the category and page fields from a code and returns the code it shows. The round-trip test
 * feeds each shown form back into buildAssignment, so the two functions must agree on every page.
 * Further tests cover capturing a keyboard row, presetting the key page, resetFields, key names
 * and atoi-like field numbers.
 */
#include "editors/key_assignment_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iomanip>
#include <sstream>

namespace norvane {

// Readable codes in failure messages.
void PrintTo(const KeyCode& code, std::ostream* out)
{
    *out << std::hex << std::setfill('0') << std::setw(2) << int{code.code0} << ' ' << std::setw(2) << int{code.code1}
         << ' ' << std::setw(2) << int{code.code2};
}

namespace {

// Codes are code0, code1, code2; under type 0x20, code1 holds modifier bits and code2 the key's
// usage, as Shift + A, {0x20, 0x02, 0x04}, shows in the cases below.
constexpr KeyCode kKeyA{0x20, 0x00, 0x04};
constexpr KeyCode kEscDefault{0x20, 0x00, 0x29};
constexpr KeyCode kCurrent{0x30, 0xE2, 0x00};  // mute, what the key does before the choice
// Keyboard table rows; the catalogue test lists row 4 as right Ctrl and row 8 as A, and row 1 adds
// 0x02 to code1 when built, as the Ctrl-with-left-Shift case shows.
constexpr std::size_t kRowA = 8;
constexpr std::size_t kRowLShift = 1;
constexpr std::size_t kRowRCtrl = 4;
// Passed as the macro count wherever a case does not set its own; the out-of-range macro cases use
// index 5 against this count, or a count of 0 or 1.
constexpr std::size_t kFiveMacros = 5;

// Only the category is set before the optional fill runs, so every field a case leaves alone keeps
// KeyAssignmentForm's own default; an empty std::function skips the fill.
KeyAssignmentForm formOf(int category, const std::function<void(KeyAssignmentForm&)>& fill = {})
{
    KeyAssignmentForm form;
    form.category = category;
    if (fill) fill(form);
    return form;
}

// Each row traces one page to its code; a choice that cannot be resolved (macro 5 of five, an
// empty list, combination 11 of an 11-row table, no media item) falls back to the current code.
TEST(KeyAssignmentRules, BuildTurnsEachPageIntoItsCode)
{
    struct Case {
        const char* what;
        KeyAssignmentForm form;
        KeyCode expected;
        // Lets the empty-macro-list case pass 0 without every other case naming a count.
        std::size_t macros = kFiveMacros;
    };
    // Worked masks: wheel count 200 is 0xC8, which keeps 0x48 in 7 bits, and direction 1 adds bit
    // 7 back to give 0xC8; move delay 20 is 0x14, which keeps 4 in the high nibble, so code1
    // becomes 0x43; click interval 300 is 0x12C, which keeps 0x2C; macro runs 258 is 0x102, which
    // keeps 0x02.
    const Case cases[] = {
        {"default function", formOf(kDefaultFunctionCategory), kEscDefault},
        {"no category", formOf(kNoChoice), kEscDefault},
        {"mouse button right", formOf(kMouseButtonCategory, [](auto& f) { f.mouseButton = 2; }), {0x10, 0x02, 0}},
        {"move burst: delay masked to 4 bits",
         formOf(kMoveBurstCategory, [](auto& f) { f.moveBurst = {0, "5", "20", "3"}; }), {0x11, 0x43, 0x05}},
        {"wheel burst: second direction", formOf(kWheelBurstCategory, [](auto& f) { f.wheelBurst = {1, "200", "0", "0"}; }),
         {0x12, 0x00, 0xC8}},
        {"wheel burst: count masked to 7 bits", formOf(kWheelBurstCategory, [](auto& f) { f.wheelBurst = {0, "200", "", ""}; }),
         {0x12, 0x00, 0x48}},
        {"dpi cycle", formOf(kDpiCategory, [](auto& f) { f.dpi = 2; }), {0x13, 3, 0}},
        {"repeated click, low bytes", formOf(kRepeatedClickCategory, [](auto& f) { f.clickInterval = "300"; f.clickCount = "x"; }),
         {0x14, 0x2C, 0x00}},
        {"Shift + A", formOf(kKeyboardKeyCategory, [](auto& f) { f.modifierOption = 2; f.keyRow = kRowA; }), {0x20, 0x02, 0x04}},
        {"Ctrl and no key", formOf(kKeyboardKeyCategory, [](auto& f) { f.modifierOption = 1; }), {0x20, 0x01, 0x00}},
        {"no option keeps hidden modifiers",
         formOf(kKeyboardKeyCategory, [](auto& f) { f.keyRow = kRowA; f.hiddenModifiers = 0x20; }), {0x20, 0x20, 0x04}},
        {"option 0 drops hidden modifiers",
         formOf(kKeyboardKeyCategory, [](auto& f) { f.modifierOption = 0; f.keyRow = kRowA; f.hiddenModifiers = 0x20; }),
         {0x20, 0x00, 0x04}},
        {"Ctrl with the left Shift key", formOf(kKeyboardKeyCategory, [](auto& f) { f.modifierOption = 1; f.keyRow = kRowLShift; }),
         {0x20, 0x03, 0x00}},
        {"volume up", formOf(kMediaCategory, [](auto& f) { f.media = 6; }), {0x30, 0xE9, 0x00}},
        {"no media item", formOf(kMediaCategory), kCurrent},
        {"sleep", formOf(kSystemCategory, [](auto& f) { f.system = 1; }), {0x40, 0x02, 0x00}},
        {"macro 1, three runs", formOf(kMacroCategory, [](auto& f) { f.macro = 1; f.repeatMode = 4; f.macroRuns = "3"; }),
         {0x71, 0x01, 0x03}},
        {"macro 1, mode 2", formOf(kMacroCategory, [](auto& f) { f.macro = 1; f.repeatMode = 2; f.macroRuns = "3"; }),
         {0x70, 0x01, 0x02}},
        {"macro runs, low byte", formOf(kMacroCategory, [](auto& f) { f.macro = 0; f.repeatMode = 4; f.macroRuns = "258"; }),
         {0x71, 0x00, 0x02}},
        {"macro no longer listed", formOf(kMacroCategory, [](auto& f) { f.macro = 5; f.repeatMode = 0; }), kCurrent},
        {"no macro chosen", formOf(kMacroCategory, [](auto& f) { f.repeatMode = 0; }), kCurrent},
        {"empty macro list", formOf(kMacroCategory, [](auto& f) { f.macro = 0; f.repeatMode = 0; }), kCurrent, 0},
        {"gun key 3", formOf(kGunKeyCategory, [](auto& f) { f.gunKey = 3; }), {0x72, 3, 0}},
        {"copy", formOf(kCombinationCategory, [](auto& f) { f.combination = 4; }), {0x20, 0x10, 0x06}},
        {"combination beyond the table", formOf(kCombinationCategory, [](auto& f) { f.combination = 11; }), kCurrent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Current and default differ (mute versus Esc), so each expectation shows which of the two
        // fallbacks a page took.
        EXPECT_EQ(buildAssignment(c.form, kCurrent, kEscDefault, c.macros), c.expected);
    }
}

// showAssignment picks the page a code belongs to and fills it; codes a page cannot express
// exactly still pick a category, with kNoChoice or an empty row where nothing matches.
TEST(KeyAssignmentRules, ShowChoosesTheCategoryAndFillsItsPage)
{
    struct Case {
        const char* what;
        KeyCode code;
        int category;
        std::function<void(const KeyAssignmentForm&)> check;
        // A count of 1 makes macro index 1 lie past the list.
        std::size_t macros = kFiveMacros;
    };
    const Case cases[] = {
        {"the default", kEscDefault, kDefaultFunctionCategory, {}},
        {"Shift + A", {0x20, 0x02, 0x04}, kKeyboardKeyCategory,
         [](const auto& f) {
             EXPECT_EQ(f.modifierOption, 2);
             EXPECT_EQ(f.keyRow, kRowA);
         }},
        {"right Shift + A: only four options", {0x20, 0x20, 0x04}, kKeyboardKeyCategory,
         [](const auto& f) {
             // Right Shift (0x20) has no entry among the modifier options, so the option stays
             // unchosen while the key row is still found.
             EXPECT_EQ(f.modifierOption, kNoChoice);
             EXPECT_EQ(f.keyRow, kRowA);
         }},
        {"right Ctrl + C is the copy combination", {0x20, 0x10, 0x06}, kCombinationCategory,
         [](const auto& f) { EXPECT_EQ(f.combination, 4); }},
        {"right Ctrl alone", {0x20, 0x10, 0x00}, kKeyboardKeyCategory,
         [](const auto& f) {
             EXPECT_EQ(f.keyRow, kRowRCtrl);
             EXPECT_EQ(f.modifierOption, 0);
         }},
        {"a usage without a name", {0x20, 0x02, 0x03}, kKeyboardKeyCategory,
         [](const auto& f) {
             EXPECT_FALSE(f.keyRow);
             EXPECT_EQ(f.modifierOption, 2);
         }},
        {"mouse middle", {0x10, 0x04, 0x00}, kMouseButtonCategory, [](const auto& f) { EXPECT_EQ(f.mouseButton, 1); }},
        {"move burst", {0x11, 0x43, 0xC8}, kMoveBurstCategory,
         [](const auto& f) { EXPECT_EQ(f.moveBurst, (BurstFields{1, "72", "4", "3"})); }},
        {"repeated click", {0x14, 0x32, 0x02}, kRepeatedClickCategory,
         [](const auto& f) {
             EXPECT_EQ(f.clickInterval, "50");
             EXPECT_EQ(f.clickCount, "2");
         }},
        {"browser stop is the media row", {0x30, 0x26, 0x02}, kMediaCategory, [](const auto& f) { EXPECT_EQ(f.media, 10); }},
        {"unknown consumer usage", {0x30, 0x01, 0x00}, kMediaCategory, [](const auto& f) { EXPECT_EQ(f.media, kNoChoice); }},
        {"wake", {0x40, 0x04, 0x00}, kSystemCategory, [](const auto& f) { EXPECT_EQ(f.system, 2); }},
        {"macro with a mode", {0x70, 0x01, 0x02}, kMacroCategory,
         [](const auto& f) {
             EXPECT_EQ(f.macro, 1);
             EXPECT_EQ(f.repeatMode, 2);
         }},
        {"macro with runs", {0x71, 0x01, 0x03}, kMacroCategory,
         [](const auto& f) {
             EXPECT_EQ(f.repeatMode, kMacroRunsItem);
             EXPECT_EQ(f.macroRuns, "3");
         }},
        {"macro beyond the list", {0x70, 0x01, 0x02}, kMacroCategory,
         [](const auto& f) {
             EXPECT_EQ(f.macro, kNoChoice);
             EXPECT_EQ(f.repeatMode, kNoChoice);
         },
         1},
        {"gun key", {0x72, 0x02, 0x00}, kGunKeyCategory, [](const auto& f) { EXPECT_EQ(f.gunKey, 2); }},
        {"combination page", {0xB0, 0x00, 0x00}, kCombinationCategory,
         [](const auto& f) { EXPECT_EQ(f.combination, kNoChoice); }},
        {"onboard macro key", {0xD0, 0xA2, 0x01}, kDefaultFunctionCategory, {}},
        {"Fn key", {0xA0, 0x01, 0x00}, kDefaultFunctionCategory, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyAssignmentForm form;
        // Every case here gets its own code back; AKeyWithoutANameIsClearedToNoKey shows a case
        // where the returned code differs.
        EXPECT_EQ(showAssignment(form, c.code, kEscDefault, c.macros), c.code);
        EXPECT_EQ(form.category, c.category);
        if (c.check) c.check(form);
    }
}

TEST(KeyAssignmentRules, AKeyWithoutANameIsClearedToNoKey)
{
    KeyAssignmentForm form;
    form.keyRow = kRowA;
    // Usage 0x03 has no keyboard row, so the shown code drops it to 0x00; the row that was set
    // beforehand is cleared too, and no modifier option is chosen.
    EXPECT_EQ(showAssignment(form, KeyCode{0x20, 0x00, 0x03}, kEscDefault, 0), (KeyCode{0x20, 0x00, 0x00}));
    EXPECT_EQ(form.category, kKeyboardKeyCategory);
    EXPECT_FALSE(form.keyRow);
    EXPECT_EQ(form.modifierOption, kNoChoice);
}

// A key opened in the editor and saved unchanged keeps its code.
TEST(KeyAssignmentRules, ShownCodesBuildBackUnchanged)
{
    // Covers hidden right-side modifiers (0x20, 0x21, 0x90), combination and plain right-Ctrl
    // chords, masked burst bytes, a consumer code, macros with 0xFF runs and the bare 0xB0
    // combination page.
    const KeyCode codes[] = {
        kKeyA,          {0x20, 0x02, 0x04}, {0x20, 0x20, 0x04}, {0x20, 0x21, 0x04}, {0x20, 0x10, 0x00},
        {0x20, 0x03, 0x00}, {0x20, 0x90, 0x00}, {0x20, 0x10, 0x07}, {0x20, 0x10, 0x2E}, {0x10, 0x10, 0x00},
        {0x11, 0x43, 0xC8}, {0x12, 0xF0, 0x7F}, {0x13, 0x02, 0x00}, {0x14, 0xFF, 0x00}, {0x30, 0x83, 0x01},
        {0x40, 0x01, 0x00}, {0x70, 0x04, 0x03}, {0x71, 0x00, 0xFF}, {0x72, 0x00, 0x00}, {0xB0, 0x00, 0x00},
    };
    for (const KeyCode& code : codes) {
        SCOPED_TRACE(testing::PrintToString(code));
        KeyAssignmentForm form;
        // Each code starts from the reset values, so a field left from an earlier code cannot leak
        // into the rebuild.
        resetFields(form);
        // The shown code is passed in as the current code, so any page that falls back to the
        // current code rebuilds exactly what was shown.
        const KeyCode shown = showAssignment(form, code, kEscDefault, kFiveMacros);
        EXPECT_EQ(buildAssignment(form, shown, kEscDefault, kFiveMacros), code);
    }
}

TEST(KeyAssignmentRules, DefaultCategoryStoresTheDefaultAndShowsAsIt)
{
    KeyAssignmentForm form = formOf(kDefaultFunctionCategory);
    // The default category stores whatever default is passed in, here A rather than Esc.
    const KeyCode stored = buildAssignment(form, kCurrent, kKeyA, kFiveMacros);
    EXPECT_EQ(stored, kKeyA);
    form.category = kMediaCategory;
    // Category is set to media first, so the later check proves showAssignment itself chose the
    // default page for a code equal to the default.
    showAssignment(form, stored, kKeyA, kFiveMacros);
    EXPECT_EQ(form.category, kDefaultFunctionCategory);
}

TEST(KeyAssignmentRules, CapturedKeyTakesTheChosenModifier)
{
    KeyAssignmentForm form;
    resetFields(form);
    // The shown code carries right Shift, which has no option, so only hidden state remembers it.
    showAssignment(form, KeyCode{0x20, 0x20, 0x05}, kEscDefault, 0);  // right Shift + B, no option shown
    ASSERT_EQ(captureKeyRow(form, kRowA), kKeyA);
    EXPECT_EQ(form.keyRow, kRowA);
    // After capturing A with no option chosen, the build gives plain A, so the hidden right Shift
    // of the shown code is not kept.
    EXPECT_EQ(buildAssignment(form, kKeyA, kEscDefault, 0), kKeyA);

    form.modifierOption = 2;
    ASSERT_TRUE(captureKeyRow(form, kRowA));
    EXPECT_EQ(buildAssignment(form, kKeyA, kEscDefault, 0), (KeyCode{0x20, 0x02, 0x04}));

    // A modifier pressed alone is that modifier, and a chord with the chosen one.
    form.modifierOption = 0;
    // Capturing a modifier row builds that modifier's bit (0x10) with code2 0, and the chosen
    // option's bit is ORed in: 0x10 | 0x02 = 0x12.
    ASSERT_TRUE(captureKeyRow(form, kRowRCtrl));
    EXPECT_EQ(buildAssignment(form, {}, kEscDefault, 0), (KeyCode{0x20, 0x10, 0x00}));
    form.modifierOption = 2;
    EXPECT_EQ(buildAssignment(form, {}, kEscDefault, 0), (KeyCode{0x20, 0x12, 0x00}));

    // Rows that are not keyboard keys are not captured.
    EXPECT_FALSE(captureKeyRow(form, 119));  // volume up
    EXPECT_FALSE(captureKeyRow(form, 142));
    EXPECT_EQ(form.keyRow, kRowRCtrl);
}

// A key opened on another function keeps doing its factory key when the key page is chosen.
TEST(KeyAssignmentRules, KeyPageStartsAtTheFactoryKey)
{
    KeyAssignmentForm form;
    resetFields(form);
    presetKeyPage(form, KeyCode{0x20, 0x10, 0x00});
    // The factory key is passed as the default, but the key on show does volume up, so the media
    // page is chosen.
    showAssignment(form, KeyCode{0x30, 0xE9, 0x00}, KeyCode{0x20, 0x10, 0x00}, 0);
    EXPECT_EQ(form.category, kMediaCategory);
    form.category = kKeyboardKeyCategory;
    // With empty current and default codes, right Ctrl can only come from the fields presetKeyPage
    // filled.
    EXPECT_EQ(buildAssignment(form, {}, {}, 0), (KeyCode{0x20, 0x10, 0x00}));

    // Shortcuts and other functions leave the key page as it is.
    for (const KeyCode code : {KeyCode{0x20, 0x10, 0x06}, KeyCode{0xD0, 0xA2, 0x01}}) {
        KeyAssignmentForm preset;
        resetFields(preset);
        presetKeyPage(preset, code);
        EXPECT_FALSE(preset.keyRow);
        EXPECT_EQ(preset.modifierOption, 0);
    }
}

// resetFields leaves the category as it was and resets every page field, including the hidden
// modifiers.
TEST(KeyAssignmentRules, ResetFieldsGivesTheStartingValues)
{
    KeyAssignmentForm form;
    form.category = kMediaCategory;
    form.keyRow = kRowA;
    form.hiddenModifiers = 0x20;
    resetFields(form);
    EXPECT_EQ(form.category, kMediaCategory);
    for (int item : {form.mouseButton, form.dpi, form.media, form.system, form.macro, form.repeatMode, form.gunKey,
                     form.combination, form.modifierOption}) {
        EXPECT_EQ(item, 0);
    }
    // The text fields start at the repeated-click interval and count the show test reads from
    // {0x14, 0x32, 0x02}, and at one macro run.
    EXPECT_EQ(form.clickInterval, "50");
    EXPECT_EQ(form.clickCount, "2");
    EXPECT_EQ(form.macroRuns, "1");
    EXPECT_FALSE(form.keyRow);
    EXPECT_EQ(form.hiddenModifiers, 0);
}

TEST(KeyAssignmentRules, KeysAreNamedByTheirFactoryFunction)
{
    EXPECT_STREQ(keyboardNameOfCode(kEscDefault), "keyboard_key_Esc");
    EXPECT_STREQ(keyboardNameOfCode(KeyCode{0xD0, 0xA2, 0x01}), "keyboard_key_M1");
    EXPECT_STREQ(keyboardNameOfCode(KeyCode{0x20, 0x10, 0x00}), "keyboard_key_RCtrl");
    // A type-0x20 code with no usage and an 0xA0 code with no table row have no name.
    EXPECT_EQ(keyboardNameOfCode(KeyCode{0x20, 0x00, 0x00}), nullptr);
    EXPECT_EQ(keyboardNameOfCode(KeyCode{0xA0, 0x24, 0x00}), nullptr);
}

// Leading spaces are skipped, reading stops at the first non-digit, a sign is taken, and an
// overflowing value clamps to INT_MAX, unlike colourComponentOfText, which rejects signs and
// trailing letters.
TEST(KeyAssignmentRules, FieldNumbersReadLikeAtoi)
{
    const std::pair<const char*, int> cases[] = {
        {"42", 42}, {" 7x", 7}, {"abc", 0}, {"", 0}, {"-1", -1}, {"+3", 3}, {"99999999999", INT_MAX},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(readFieldNumber(text), expected) << '"' << text << '"';
}

}  // namespace
}  // namespace norvane

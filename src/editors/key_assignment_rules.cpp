/*
 * Translates between the key assignment editor's form and the three bytes of a KeyCode.
 * buildAssignment reads the form's chosen category into a code, and showAssignment does the
 * reverse; burst, keyboard key and macro codes each have a build and show helper that pack and
 * unpack the same bit layout. Numbers come from field text through readFieldNumber and are cut to
 * a byte. resetFields, presetKeyPage and captureKeyRow only set the key page and list starting
 * values, leaving the category as it is.
 */
#include "editors/key_assignment_rules.h"

#include "editors/key_function_catalogue.h"

#include <array>
#include <bit>
#include <cctype>
#include <limits>

namespace norvane {
namespace {

// The modifier bit of options 1..4 (left Ctrl, Shift, Alt, Win); option 0 is no modifier.
constexpr std::array<uint8_t, kModifierOptionCount> kOptionModifiers{0x00, 0x01, 0x02, 0x04, 0x08};

// Burst layout: code1 holds the delay in its high nibble and the speed in its low nibble; code2
// holds the count in its low 7 bits and the direction in its top bit. For example, delay 3, speed
// 5, count 10 and the second direction give code1 0x35 and code2 0x8A.
constexpr uint8_t kBurstDelayShift = 4;
constexpr uint8_t kNibble = 0x0F;
constexpr uint8_t kBurstCountMask = 0x7F;
constexpr uint8_t kSecondDirectionBit = 0x80;
constexpr int kSecondDirectionItem = 1;
// Repeat modes 0..3 travel in code2 of a macro code; a larger byte is shown as no choice.
constexpr int kMacroModeCount = 4;

// Keeps the low 8 bits: 300 becomes 44 and -1 becomes 255.
uint8_t lowByte(int value)
{
    return static_cast<uint8_t>(value & 0xFF);
}

std::string decimal(int value)
{
    return std::to_string(value);
}

// The row of a keyboard key (type 0x20) with exactly these bytes; consumer and system rows share
// byte values with modifier masks and must not be taken for keys.
std::optional<std::size_t> keyRowOf(uint8_t code1, uint8_t code2)
{
    const auto table = keyboardTable();
    for (std::size_t row = 0; row < table.size(); ++row) {
        const KeyCode code = table[row].code;
        if (code.code0 == kKeyboardKeyFunction && code.code1 == code1 && code.code2 == code2) return row;
    }
    return std::nullopt;
}

// The option that stands for these modifier bits: 0 for none, 1..4 for one left-hand modifier,
// none for anything else.
int optionOfModifiers(uint8_t modifiers)
{
    // Needs an exact match, so Ctrl+Shift (0x03) or a right-hand modifier gives kNoChoice.
    for (int option = 0; option < kModifierOptionCount; ++option) {
        if (kOptionModifiers[static_cast<std::size_t>(option)] == modifiers) return option;
    }
    return kNoChoice;
}

int listIndex(std::optional<std::size_t> row)
{
    return row ? static_cast<int>(*row) : kNoChoice;
}

// A list row's code, or the current assignment when no row is chosen.
KeyCode rowOr(std::optional<KeyCode> row, KeyCode current)
{
    return row.value_or(current);
}

std::optional<KeyCode> chosenRow(std::optional<KeyCode> (*lookup)(std::size_t), int item)
{
    // A negative item such as kNoChoice gives no row without calling the lookup.
    if (item < 0) return std::nullopt;
    return lookup(static_cast<std::size_t>(item));
}

KeyCode buildBurst(uint8_t function, const BurstFields& fields)
{
    // Out-of-range values are masked rather than refused: a delay of 20 keeps only its low nibble,
    // 4.
    const uint8_t delay = lowByte(readFieldNumber(fields.delay)) & kNibble;
    const uint8_t speed = lowByte(readFieldNumber(fields.speed)) & kNibble;
    uint8_t count = lowByte(readFieldNumber(fields.count)) & kBurstCountMask;
    if (fields.direction == kSecondDirectionItem) count |= kSecondDirectionBit;
    return KeyCode{function, static_cast<uint8_t>(delay << kBurstDelayShift | speed), count};
}

void showBurst(BurstFields& fields, KeyCode code)
{
    fields.delay = decimal(code.code1 >> kBurstDelayShift);
    fields.speed = decimal(code.code1 & kNibble);
    fields.count = decimal(code.code2 & kBurstCountMask);
    // The direction is 0 unless the top bit is set, so a shown burst never leaves it at kNoChoice.
    fields.direction = (code.code2 & kSecondDirectionBit) != 0 ? kSecondDirectionItem : 0;
}

KeyCode buildKeyboardKey(const KeyAssignmentForm& form)
{
    uint8_t modifiers = form.hiddenModifiers;
    // An option in range replaces the hidden modifiers; with kNoChoice the bits kept from the
    // shown code are saved unchanged.
    if (form.modifierOption >= 0 && form.modifierOption < kModifierOptionCount) {
        modifiers = kOptionModifiers[static_cast<std::size_t>(form.modifierOption)];
    }
    KeyCode code{kKeyboardKeyFunction, modifiers, 0};
    if (const std::optional<KeyFunctionRow> row = form.keyRow ? keyboardRow(*form.keyRow) : std::nullopt) {
        // A modifier key's own bit joins the chosen modifier, so the pressed key always counts.
        code.code1 |= row->code.code1;
        code.code2 = row->code.code2;
    }
    return code;
}

KeyCode buildMacro(const KeyAssignmentForm& form, KeyCode current, std::size_t macroCount)
{
    // A macro index that is negative or no longer in the list keeps the current assignment.
    if (form.macro < 0 || static_cast<std::size_t>(form.macro) >= macroCount) return current;
    const uint8_t macro = lowByte(form.macro);
    if (form.repeatMode == kMacroRunsItem) {
        return KeyCode{kMacroRunsFunction, macro, lowByte(readFieldNumber(form.macroRuns))};
    }
    // For the plain modes the repeat item itself becomes code2; with no item chosen it is 0.
    return KeyCode{kMacroFunction, macro, lowByte(form.repeatMode < 0 ? 0 : form.repeatMode)};
}

// A keyboard code as the key page shows it: a named combination of right Ctrl, or the key's name
// with its modifiers as an option where one stands for them.
KeyCode showKeyboardKey(KeyAssignmentForm& form, KeyCode code)
{
    // Only a code whose code1 is exactly the right Ctrl mask is looked up as a combination;
    // without a matching row it is shown as an ordinary key.
    if (code.code1 == kRightCtrlModifier) {
        if (const std::optional<std::size_t> combo = findComboRow(code.code1, code.code2)) {
            form.category = kCombinationCategory;
            form.combination = static_cast<int>(*combo);
            return code;
        }
    }
    form.category = kKeyboardKeyCategory;
    form.hiddenModifiers = 0;
    uint8_t modifiers = code.code1;
    if (code.code2 != 0) {
        // With a key byte present, the key is looked up with code1 0, so all of code1 stays as
        // modifiers.
        form.keyRow = keyRowOf(0, code.code2);
    } else if (modifiers != 0) {
        // Modifiers alone: the highest is the key, the others its modifier.
        const auto highest = static_cast<uint8_t>(std::bit_floor(modifiers));
        // For example, modifiers 0x05 give key row (0x04, 0) and leave 0x01, which is option 1.
        form.keyRow = keyRowOf(highest, 0);
        modifiers = static_cast<uint8_t>(modifiers & ~highest);
    } else {
        form.keyRow.reset();
    }
    // No modifiers and no named key: the page shows nothing, and the code is cleared to the empty
    // keyboard code.
    if (code.code1 == 0 && !form.keyRow) {
        form.modifierOption = kNoChoice;
        return KeyCode{kKeyboardKeyFunction, 0, 0};
    }
    form.modifierOption = optionOfModifiers(modifiers);
    // Bits no option stands for, such as 0x03, are kept hidden so an unchanged key saves as it
    // was.
    if (form.modifierOption == kNoChoice) form.hiddenModifiers = modifiers;
    return code;
}

void showMacro(KeyAssignmentForm& form, KeyCode code, std::size_t macroCount)
{
    form.category = kMacroCategory;
    if (code.code1 >= macroCount) {
        form.macro = kNoChoice;
        form.repeatMode = kNoChoice;
        return;
    }
    form.macro = code.code1;
    if (code.code0 == kMacroRunsFunction) {
        form.repeatMode = kMacroRunsItem;
        form.macroRuns = decimal(code.code2);
    } else {
        form.repeatMode = code.code2 < kMacroModeCount ? code.code2 : kNoChoice;
    }
}

}  // namespace

int readFieldNumber(std::string_view text)
{
    // Examples: "  -12x" reads -12, "+7" reads 7, and "abc" or "" reads 0.
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // A number too long for an int keeps its largest value; only its low bits are ever used.
        value = std::min<long long>(value * 10 + (text[at] - '0'), std::numeric_limits<int>::max());
    }
    // A clamped negative number reads as minus the largest int, never as the smallest.
    return static_cast<int>(negative ? -value : value);
}

KeyCode buildAssignment(const KeyAssignmentForm& form, KeyCode current, KeyCode defaultCode, std::size_t macroCount)
{
    switch (form.category) {
    case kDefaultFunctionCategory:
        return defaultCode;
    case kMouseButtonCategory:
        return rowOr(chosenRow(mouseButtonRow, form.mouseButton), current);
    case kMoveBurstCategory:
        return buildBurst(kMouseMoveBurstFunction, form.moveBurst);
    case kWheelBurstCategory:
        return buildBurst(kWheelBurstFunction, form.wheelBurst);
    case kDpiCategory:
        return rowOr(chosenRow(dpiRow, form.dpi), current);
    case kRepeatedClickCategory:
        // The interval goes into code1 and the count into code2, each cut to its low byte.
        return KeyCode{kRepeatedClickFunction, lowByte(readFieldNumber(form.clickInterval)),
                       lowByte(readFieldNumber(form.clickCount))};
    case kKeyboardKeyCategory:
        return buildKeyboardKey(form);
    case kMediaCategory:
        return rowOr(chosenRow(mediaRow, form.media), current);
    case kSystemCategory:
        return rowOr(chosenRow(systemRow, form.system), current);
    case kMacroCategory:
        return buildMacro(form, current, macroCount);
    case kGunKeyCategory:
        // A gun key outside the names list keeps the current assignment.
        if (form.gunKey < 0 || static_cast<std::size_t>(form.gunKey) >= gunKeyNames().size()) return current;
        return KeyCode{kGunKeyFunction, lowByte(form.gunKey), 0};
    case kCombinationCategory:
        return rowOr(chosenRow(comboRow, form.combination), current);
    // An unknown category gives the factory function.
    default:
        return defaultCode;
    }
}

KeyCode showAssignment(KeyAssignmentForm& form, KeyCode code, KeyCode defaultCode, std::size_t macroCount)
{
    // Checked before the type byte, so any code equal to the factory function, keyboard keys
    // included, shows on the default page.
    if (code == defaultCode) {
        form.category = kDefaultFunctionCategory;
        return code;
    }
    switch (code.code0) {
    case kMouseButtonFunction:
        form.category = kMouseButtonCategory;
        // Mouse buttons are looked up by code1 alone, with code2 taken as 0.
        form.mouseButton = listIndex(findMouseButtonRow(code.code1, 0));
        break;
    case kMouseMoveBurstFunction:
        form.category = kMoveBurstCategory;
        showBurst(form.moveBurst, code);
        break;
    case kWheelBurstFunction:
        form.category = kWheelBurstCategory;
        showBurst(form.wheelBurst, code);
        break;
    case kDpiStepFunction:
        form.category = kDpiCategory;
        form.dpi = listIndex(findDpiRow(code.code1, code.code2));
        break;
    case kRepeatedClickFunction:
        form.category = kRepeatedClickCategory;
        form.clickInterval = decimal(code.code1);
        form.clickCount = decimal(code.code2);
        break;
    case kKeyboardKeyFunction:
        // Returns the code that showKeyboardKey may have cleared, unlike every other case.
        return showKeyboardKey(form, code);
    case kConsumerFunction:
        form.category = kMediaCategory;
        form.media = listIndex(findMediaRow(code.code1, code.code2));
        break;
    case kSystemControlFunction:
        form.category = kSystemCategory;
        form.system = listIndex(findSystemRow(code.code1, code.code2));
        break;
    case kMacroFunction:
    case kMacroRunsFunction:
        showMacro(form, code, macroCount);
        break;
    case kGunKeyFunction:
        form.category = kGunKeyCategory;
        form.gunKey = code.code1 < gunKeyNames().size() ? code.code1 : kNoChoice;
        break;
    case kCombinationPageFunction:
        form.category = kCombinationCategory;
        // The combination page code is shown with no combination chosen.
        form.combination = kNoChoice;
        break;
    default:
        // An unknown type byte is shown on the default page, while the code itself is returned
        // unchanged.
        form.category = kDefaultFunctionCategory;
        break;
    }
    return code;
}

void resetFields(KeyAssignmentForm& form)
{
    // Leaves the category and both burst pages as they are.
    form.mouseButton = 0;
    form.dpi = 0;
    form.media = 0;
    form.system = 0;
    form.macro = 0;
    form.repeatMode = 0;
    form.gunKey = 0;
    form.combination = 0;
    form.clickInterval = "50";
    form.clickCount = "2";
    form.macroRuns = "1";
    form.modifierOption = 0;
    form.keyRow.reset();
    form.hiddenModifiers = 0;
}

void presetKeyPage(KeyAssignmentForm& form, KeyCode code)
{
    if (code.code0 != kKeyboardKeyFunction) return;
    // Works on a copy so that the form's category and combination stay; only the three key page
    // fields are taken over.
    KeyAssignmentForm shown = form;
    showKeyboardKey(shown, code);
    // A right Ctrl combination is shown on the combination page, so it does not preset the key
    // page.
    if (shown.category != kKeyboardKeyCategory) return;
    form.keyRow = shown.keyRow;
    form.modifierOption = shown.modifierOption;
    form.hiddenModifiers = shown.hiddenModifiers;
}

const char* keyboardNameOfCode(KeyCode code)
{
    for (const KeyFunctionRow& row : keyboardTable()) {
        // Compares all three bytes, so the same key with other modifiers finds no name.
        if (row.code == code) return row.nameKey;
    }
    return nullptr;
}

std::optional<KeyCode> captureKeyRow(KeyAssignmentForm& form, std::size_t row)
{
    const std::optional<KeyFunctionRow> key = keyboardRow(row);
    // A row that is no keyboard key leaves the form unchanged.
    if (!key || key->code.code0 != kKeyboardKeyFunction) return std::nullopt;
    form.keyRow = row;
    // Modifiers the page does not show are not carried over to a key the user just pressed.
    form.hiddenModifiers = 0;
    // kNoChoice would make buildKeyboardKey fall back to hidden modifiers, which were just
    // cleared; option 0 makes it use no modifier instead.
    if (form.modifierOption == kNoChoice) form.modifierOption = 0;
    return key->code;
}

}  // namespace norvane

/*
 * Maps key function names to key codes and back for the command line. The constructor walks the
 * catalogue tables once. It gives every row a name from the language texts and collects the
 * settable names in the editor's order, keeping each name once. find and describe then work only
 * on these lists. find takes a whole name or modifiers joined to a key by "+". describe turns a
 * code into a name, a macro reference, a modifier combination or a hex fallback.
 */
#include "models/keyboard_commands/key_function_names.h"

#include "editors/key_function_catalogue.h"
#include "models/keyboard_commands/closest_names.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace norvane::commands {
namespace {

constexpr std::string_view kKeyNamePrefix = "keyboard_key_";
// The first keyboard row the editor does not offer (M1 to M5, Fn, game mode).
constexpr size_t kFirstSpecialKeyboardRow = 135;
// modifierNames treats the first eight keyboard rows as the modifiers, one per mask bit: bit 0
// reads as rows_[0]'s name, bit 7 as rows_[7]'s.
constexpr size_t kModifierRows = 8;

std::string textOf(const LanguageTexts& texts, std::string_view nameKey)
{
    // A missing or empty text falls back to the name key, so "keyboard_key_X" reads as "X".
    if (const std::string* text = texts.find(nameKey); text != nullptr && !text->empty()) return *text;
    if (nameKey.starts_with(kKeyNamePrefix)) nameKey.remove_prefix(kKeyNamePrefix.size());
    return std::string(nameKey);
}

std::string hexCode(const KeyCode& code)
{
    char text[16];
    // %06x pads the packed code to at least six hex digits; the 16-byte buffer holds "code 0x", up
    // to eight digits and the NUL.
    std::snprintf(text, sizeof text, "code 0x%06x", static_cast<unsigned>(packKeyCode(code)));
    return text;
}

}  // namespace

KeyFunctionNames::KeyFunctionNames(const LanguageTexts& texts)
{
    const auto addSettable = [this](const std::string& name, const KeyCode& code) {
        // A name that matches one already taken (by sameName) keeps its first code, so on
        // duplicates the earlier table wins.
        const bool taken = std::any_of(names_.begin(), names_.end(), [&](const std::string& other) { return sameName(other, name); });
        if (taken) return;
        names_.push_back(name);
        codes_.push_back(code);
    };
    const std::span<const KeyFunctionRow> keyboard = keyboardTable();
    for (size_t row = 0; row < keyboard.size(); ++row) {
        rows_.emplace_back(textOf(texts, keyboard[row].nameKey), keyboard[row].code);
        // Rows from kFirstSpecialKeyboardRow on still get a name in rows_, so describe can show
        // them, but they cannot be set by name.
        if (row < kFirstSpecialKeyboardRow) addSettable(rows_.back().first, keyboard[row].code);
    }
    for (const std::span<const KeyFunctionRow> table : {comboTable(), mediaTable(), systemTable(), mouseButtonTable()}) {
        for (const KeyFunctionRow& row : table) {
            rows_.emplace_back(textOf(texts, row.nameKey), row.code);
            addSettable(rows_.back().first, row.code);
        }
    }
    for (const char* nameKey : gunKeyNames()) gunNames_.push_back(textOf(texts, nameKey));
}

std::optional<KeyCode> KeyFunctionNames::findWhole(std::string_view name) const
{
    // A linear search comparing normalised forms, so any spelling comparableName maps to the same
    // form matches.
    const std::string wanted = comparableName(name);
    for (size_t index = 0; index < names_.size(); ++index) {
        if (comparableName(names_[index]) == wanted) return codes_[index];
    }
    return std::nullopt;
}

std::optional<uint8_t> KeyFunctionNames::findModifiers(std::string_view names) const
{
    uint8_t mask = 0;
    while (true) {
        const size_t plus = names.find('+');
        const std::optional<KeyCode> code = findWhole(names.substr(0, plus));
        // Each part must name a modifier: code0 0x20, no key in code2 and a non-zero mask in
        // code1. Any other part fails the whole list. Masks are ORed, so parts with bits 0x01 and
        // 0x02 give 0x03.
        if (!code || code->code0 != 0x20 || code->code2 != 0 || code->code1 == 0) return std::nullopt;
        mask |= code->code1;
        if (plus == std::string_view::npos) return mask;
        names.remove_prefix(plus + 1);
    }
}

std::optional<KeyCode> KeyFunctionNames::find(std::string_view name) const
{
    if (std::optional<KeyCode> whole = findWhole(name)) return whole;
    // A key name may hold "+" itself ("Keypad +"), so every place of a "+" is tried.
    for (size_t plus = name.find('+'); plus != std::string_view::npos; plus = name.find('+', plus + 1)) {
        const std::optional<uint8_t> modifiers = findModifiers(name.substr(0, plus));
        const std::optional<KeyCode> key = findWhole(name.substr(plus + 1));
        // The key is a plain key or a modifier, not a shortcut with its own modifier.
        if (modifiers && key && key->code0 == 0x20 && (key->code1 == 0 || key->code2 == 0)) {
            // The key's own modifier bits (when it is itself a modifier) are ORed with the
            // prefix's, so "Left Ctrl+Left Shift" yields one code holding both bits and no key.
            return KeyCode{0x20, static_cast<uint8_t>(key->code1 | *modifiers), key->code2};
        }
    }
    return std::nullopt;
}

std::string KeyFunctionNames::modifierNames(uint8_t mask) const
{
    std::string names;
    for (size_t bit = 0; bit < kModifierRows; ++bit) {
        if ((mask & (1u << bit)) == 0) continue;
        if (!names.empty()) names += "+";
        names += rows_[bit].first;
    }
    return names;
}

std::string KeyFunctionNames::describe(const KeyCode& code, const std::vector<std::string>& macroNames) const
{
    // Macro codes: 0x70 plays with a repeat mode in code2 (0 the plain one), 0x71 plays code2
    // times; code1 is the index into the macro list.
    if (code.code0 == 0x70 || code.code0 == 0x71) {
        // An index past the macro list still reads, marked as absent, rather than failing.
        const std::string name = code.code1 < macroNames.size() ? "macro:" + macroNames[code.code1]
                                                                 : "macro #" + std::to_string(code.code1) + " (none in the list)";
        if (code.code0 == 0x71) return name + " (" + std::to_string(code.code2) + " times)";
        return code.code2 == 0 ? name : name + " (repeat mode " + std::to_string(code.code2) + ")";
    }
    // The keyboard table has no row of Right Ctrl with a key, so a shortcut finds its own row.
    for (const auto& [name, rowCode] : rows_) {
        if (rowCode == code) return name;
    }
    // A code of 0x72 whose index has a gun name reads as that name; an index beyond the list falls
    // through to the hex form.
    if (code.code0 == 0x72 && code.code1 < gunNames_.size() && code.code2 == 0) return gunNames_[code.code1];
    if (code.code0 == 0x20 && (code.code1 != 0 || code.code2 != 0)) {
        // With only modifiers the mask names them; with a key as well, the key's plain row (0x20,
        // 0, key) is looked up and joined after the modifiers.
        if (code.code2 == 0) return modifierNames(code.code1);
        const auto key = std::find_if(rows_.begin(), rows_.end(), [&](const auto& row) { return row.second == KeyCode{0x20, 0, code.code2}; });
        if (key != rows_.end()) return modifierNames(code.code1) + "+" + key->first;
    }
    // This check comes after the row search, so a catalogue row carrying this code takes its name
    // first.
    if (code == KeyCode{0x20, 0, 0}) return "nothing";
    // Anything left reads as its packed hex code.
    return hexCode(code);
}

}  // namespace norvane::commands

#pragma once

#include "models/keyboard_commands/language_texts.h"
#include "profiles/key_code.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norvane::commands {

// The key functions by the English names the key editor shows: the texts of the key function
// catalogue's name keys in the language file. A name key the file has no text for goes by the
// key itself, without a "keyboard_key_" prefix.
class KeyFunctionNames {
public:
    explicit KeyFunctionNames(const LanguageTexts& texts);

    // The names a key can be given, in the key editor's order: keyboard keys, shortcuts, media
    // and browser, system, mouse buttons; each name once. The keyboard's own special functions
    // (M1 to M5, Fn, game mode) are left out, as the editor leaves them out.
    const std::vector<std::string>& names() const { return names_; }

    // The code of a name; or, for modifiers joined to a key with "+" ("Left Ctrl+C",
    // "Left Ctrl+Left Shift+Esc"), the key with those modifiers held. None for anything else.
    std::optional<KeyCode> find(std::string_view name) const;

    // How an assignment reads: its function's name, modifiers joined to a key with "+", a macro as
    // "macro:" and its name from the list (with its repeat mode or count when not the plain one),
    // and any code without a name as "code 0x" and its six hex digits.
    std::string describe(const KeyCode& code, const std::vector<std::string>& macroNames) const;

private:
    std::optional<KeyCode> findWhole(std::string_view name) const;
    std::optional<uint8_t> findModifiers(std::string_view names) const;
    std::string modifierNames(uint8_t mask) const;

    // Every catalogue row with its name, in catalogue order (the special keys included).
    std::vector<std::pair<std::string, KeyCode>> rows_;
    // The settable rows: their names and codes.
    std::vector<std::string> names_;
    std::vector<KeyCode> codes_;
    std::vector<std::string> gunNames_;
};

}  // namespace norvane::commands

#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace norvane::commands {

// The texts of one language file of the skin ("skin/lan_en.xml"): the <Text key="...">text</Text>
// entries of its <Language> element, for the command-line side, which has no UI layer. Texts are
// trimmed of surrounding white space and their character references resolved, as the windows show
// them; a key given twice keeps its later text.
class LanguageTexts {
public:
    // No texts when the file is missing, larger than kMaxFileBytes or not a well-formed language file.
    static LanguageTexts fromFile(const std::string& path);
    static LanguageTexts parse(std::string_view document);

    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

    // The text of the key; null when the file has none.
    const std::string* find(std::string_view key) const;
    size_t size() const { return texts_.size(); }

private:
    std::unordered_map<std::string, std::string> texts_;
};

}  // namespace norvane::commands

#pragma once

#include "platform/settings_file.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norvane {

// One language of "Language.config"; its position in the list is the language index.
struct LanguageEntry {
    int64_t id = 0;    // "Language_ID", the value stored as the chosen language
    QString name;      // "Language_name"
    QString file;      // "Language_file", a language file of the skin folder
    QString listText;  // "Language_text", a text key shown in the language list
};

// The languages the program offers and the user's stored choice ("LANGUAGE" in the settings
// file). Both files are read anew on every call.
class LanguageSettings {
public:
    LanguageSettings(std::string languageConfigPath, std::optional<SettingsFile> settings);
    // The program's own: "Language.config" in the DefaultData folder beside the executable and
    // the user's settings file.
    static LanguageSettings forProgram();

    // Empty when the file is missing or malformed. An element that lacks a member keeps its place
    // (so later indexes stay right) with that member empty.
    std::vector<LanguageEntry> languages() const;
    const std::string& languageConfigPath() const { return languageConfigPath_; }

    // The index of the language whose id is stored; 0 when nothing is stored, the list cannot be
    // read or no language has that id.
    int savedLanguageIndex() const;

    // Stores the language id; logs "写成功！" when it was written. The settings file and its folder
    // are created when missing, since no installer prepares them here.
    bool saveLanguage(int64_t languageId) const;

private:
    std::string languageConfigPath_;
    std::optional<SettingsFile> settings_;
};

}  // namespace norvane

/*
 * Reads the offered languages from the program's JSON config and the chosen language id from the
 * user's settings file. languages turns the "Language" array into entries in file order.
 * savedLanguageIndex maps the stored id back to a position in that list. saveLanguage writes an
 * id. Without a settings file, reading gives index 0 and saving returns false.
 */
#include "shell/language_settings.h"

#include "platform/app_paths.h"
#include "platform/debug_log.h"
#include "platform/json_scalar_access.h"
#include "platform/stored_json.h"

#include <json/value.h>

namespace norvane {
namespace {

constexpr const char* kLanguageValueName = "LANGUAGE";

QString textMember(const Json::Value& element, const char* name)
{
    return QString::fromStdString(readText(element[name]));
}

}  // namespace

LanguageSettings::LanguageSettings(std::string languageConfigPath, std::optional<SettingsFile> settings)
    : languageConfigPath_(std::move(languageConfigPath)), settings_(std::move(settings))
{
}

LanguageSettings LanguageSettings::forProgram()
{
    // When the program folder is unknown, the path is relative to the working directory:
    // "./DefaultData/Language.config".
    return LanguageSettings(programFolder().value_or("./") + "DefaultData/Language.config", SettingsFile::user());
}

std::vector<LanguageEntry> LanguageSettings::languages() const
{
    // The program's own file, read only: a fault in it is the caller's to report.
    const StoredJson document = readStoredJson(languageConfigPath_);
    if (document.state != StoredFileState::Read) return {};
    const Json::Value& list = document.value["Language"];
    if (!list.isArray()) return {};
    std::vector<LanguageEntry> entries;
    for (const Json::Value& element : list) {
        LanguageEntry entry;
        // An element that is not an object still adds an entry with all defaults, so later
        // positions match the file.
        if (element.isObject()) {
            // An id no stored choice can hold (beyond 64-bit signed, a fraction) stays 0.
            entry.id = readExactInteger(element["Language_ID"]).value_or(0);
            entry.name = textMember(element, "Language_name");
            entry.file = textMember(element, "Language_file");
            entry.listText = textMember(element, "Language_text");
        }
        // Every element adds exactly one entry, so an entry's index equals its position in the
        // array.
        entries.push_back(std::move(entry));
    }
    return entries;
}

int LanguageSettings::savedLanguageIndex() const
{
    if (!settings_) return 0;
    const std::optional<int64_t> stored = settings_->readNumber(kLanguageValueName);
    if (!stored) return 0;
    const std::vector<LanguageEntry> entries = languages();
    // The first entry with the stored id wins when ids repeat: a stored 3 with ids [1, 3, 3] gives
    // index 1.
    for (size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].id == *stored) return static_cast<int>(index);
    }
    return 0;
}

bool LanguageSettings::saveLanguage(int64_t languageId) const
{
    // Nothing is logged when there is no settings file or the write fails.
    if (!settings_ || !settings_->writeNumber(kLanguageValueName, languageId)) return false;
    debugLog("写成功！");
    return true;
}

}  // namespace norvane

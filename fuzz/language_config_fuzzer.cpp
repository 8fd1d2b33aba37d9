// Feeds arbitrary bytes to the language list "Language.config" through the language settings: the
// stored language must resolve to an index inside the list, and only to a language of that id.

#include "fuzz_work_folder.h"
#include "platform/settings_file.h"
#include "shell/language_settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace norvane;
    constexpr int64_t kStoredId = 2;
    const std::string folder = fuzz::freshFolder("language");
    fuzz::writeBytes(folder + "/Language.config", data, size);
    fuzz::writeText(folder + "/settings.json", "{\"LANGUAGE\": " + std::to_string(kStoredId) + "}");

    const LanguageSettings settings(folder + "/Language.config", SettingsFile(folder + "/settings.json"));
    const std::vector<LanguageEntry> languages = settings.languages();
    const int index = settings.savedLanguageIndex();
    if (index < 0 || (index > 0 && static_cast<size_t>(index) >= languages.size())) std::abort();
    if (index > 0 && languages[static_cast<size_t>(index)].id != kStoredId) std::abort();
    return 0;
}

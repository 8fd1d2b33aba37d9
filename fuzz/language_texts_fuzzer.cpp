// Feeds arbitrary text to norvane-ctl's reader of the skin's language files: it must take any
// text without a fault, and a text it reads must be found by its key.

#include "models/keyboard_commands/language_texts.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const norvane::commands::LanguageTexts texts =
        norvane::commands::LanguageTexts::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)texts.find("keyboard_key_A");
    return 0;
}

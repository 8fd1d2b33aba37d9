// Feeds arbitrary bytes to the settings file as the stored choices: every read must give a value
// of the right type or nothing, and a write that reports success must read back without losing the
// other value.

#include "fuzz_work_folder.h"
#include "platform/settings_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace norvane;
    const std::string path = fuzz::freshFolder("settings") + "/settings.json";
    fuzz::writeBytes(path, data, size);

    const SettingsFile file(path);
    const auto number = file.readNumber("LANGUAGE");
    const auto text = file.readText("LANGUAGE");
    if (number && text) std::abort();
    const auto otherNumber = file.readNumber("other");
    const auto otherText = file.readText("other");

    if (file.writeNumber("LANGUAGE", 7)) {
        if (file.readNumber("LANGUAGE") != 7) std::abort();
        if (file.readNumber("other") != otherNumber || file.readText("other") != otherText) std::abort();
    }
    if (file.writeText("LANGUAGE", "名字\n\"")) {
        if (file.readText("LANGUAGE") != "名字\n\"") std::abort();
        if (file.readNumber("other") != otherNumber || file.readText("other") != otherText) std::abort();
    }
    return 0;
}

// Feeds arbitrary bytes to the JSON reader and, as a profile and as a light library, to the
// keyboard profile document: every getter and setter, then a save that must read back.

#include "fuzz_work_folder.h"
#include "profiles/json_file.h"
#include "profiles/keyboard_profiledata.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using norvane::fuzz::workFolder;
using norvane::fuzz::writeBytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace norvane;
    const std::string profile = workFolder() + "/p.Json";
    const std::string other = workFolder() + "/q.Json";
    const std::string library = workFolder() + "/zelmo_light.config";
    writeBytes(profile, data, size);
    writeBytes(other, data, size);
    writeBytes(library, data, size);

    const Json::Value parsed = readjsonFile(profile);

    CKeyboardProfiledata document;
    document.setDefaultProfilePath(library);
    document.setProfilePath(profile);
    document.load(profile);
    document.loadLightConfig(library);

    const std::vector<KeyEntry> keys = document.keyList();
    const LightInfo light = document.lightInfo();
    const AudioLightInfo audio = document.audioLightInfo();
    document.lightList();
    document.lightEffectList();
    const SystemStages stages = document.systemStages();
    const int group = document.customLightModeGroupIndex();
    const std::vector<LightColor> colors = document.customLightMode(light.customGroup, 170);

    document.setKeyList(keys);
    document.setLightInfo(light);
    document.setAudioLightInfo(audio);
    document.setSystemStages(stages);
    document.setCustomLightMode(colors, static_cast<Json::ArrayIndex>(group & 0xFF));
    document.setCustomLightModeGroupIndex(group);
    document.save();

    document.loadOther(other);
    document.setOtherKeyList(document.otherKeyList());
    document.saveOther(other);

    // Whatever was read and saved must read back: the program never writes a file it cannot load.
    if (readjsonFile(profile).isNull() || readjsonFile(other).isNull()) std::abort();
    // A value written reads back unchanged, whatever bytes its texts and member names hold.
    if (!parsed.isNull()) {
        writejsonFile(other, parsed);
        if (readjsonFile(other) != parsed) std::abort();
    }
    return 0;
}

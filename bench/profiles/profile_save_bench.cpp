// User changes to a full keyboard profile (126 keys, eight custom colour groups of 126 keys): a key,
// the lighting and one colour, then a save. Measured with a load before every change (a profile
// switch) and without (changes to the loaded profile), in a folder on disk (the temporary
// directory: the save's flush to disk weighs in) and in shared memory (the program's own work).
// The target is the CPU time: under 2 ms for a load, a change and a save. The flush to disk that
// every save ends with is measured apart, in real time, on a file of the profile's size.

#include "platform/atomic_file.h"
#include "profiles/json_file.h"
#include "profiles/keyboard_profiledata.h"
#include "profiles/styled_json_text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace norvane {
namespace {

constexpr Json::ArrayIndex keyCount = 126;
constexpr Json::ArrayIndex colourGroupCount = 8;

Json::Value fullProfile()
{
    Json::Value profile;
    profile["profilename"] = "Profile1";
    profile["profileUUID"] = "2019_01_08_16_05_42_317";
    Json::Value& section = profile["Device"][0];
    for (Json::ArrayIndex key = 0; key < keyCount; ++key) {
        section["KeyList"][key]["Assignment"] = 0x200004 + static_cast<Json::Int>(key);
        section["KeyList"][key]["DefaultAssignment"] = 0x200004 + static_cast<Json::Int>(key);
    }
    for (Json::ArrayIndex group = 0; group < colourGroupCount; ++group) {
        for (Json::ArrayIndex key = 0; key < keyCount; ++key) {
            Json::Value& colour = section["CustomLightMode"]["LightColorInfo"][group][key];
            colour["Red"] = static_cast<Json::Int>(key);
            colour["Green"] = static_cast<Json::Int>(group * 30);
            colour["Blue"] = 255;
            colour["Alpha"] = 255;
        }
    }
    section["CustomLightMode"]["CustomLightModeGroupIndex"] = 2;
    section["LightInfo"]["SelectItem"] = 20;
    section["SystemStages"]["PollingRate"] = 0;
    return profile;
}

void changeAndSave(CKeyboardProfiledata& document, std::uint8_t step)
{
    std::vector<KeyEntry> keys = document.keyList();
    keys[10].assignment = KeyCode{0x20, 0x00, step};
    document.setKeyList(keys);
    LightInfo light = document.lightInfo();
    light.red = step;
    document.setLightInfo(light);
    std::vector<LightColor> colours = document.customLightMode(light.customGroup, keyCount);
    colours[5].green = step;
    document.setCustomLightMode(colours, light.customGroup);
    document.save();
}

void run(benchmark::State& state, const std::string& base, bool loadEveryTime)
{
    std::string pattern = base + "/norvane-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no folder for the profile");
        return;
    }
    const std::string path = pattern + "/profile.Json";
    writejsonFile(path, fullProfile());

    CKeyboardProfiledata document;
    document.setProfilePath(path);
    document.load(path);
    std::uint8_t step = 0;
    for (auto _ : state) {
        if (loadEveryTime) document.load(path);
        changeAndSave(document, ++step);
    }
    std::filesystem::remove_all(pattern);
}

// Writing the text of a full profile to disk with its flush, as a save ends.
void flush(benchmark::State& state, const std::string& base)
{
    std::string pattern = base + "/norvane-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no folder for the profile");
        return;
    }
    const std::string text = styledJsonText(fullProfile());
    for (auto _ : state) writeFileAtomically(pattern + "/profile.Json", text);
    std::filesystem::remove_all(pattern);
}

const std::string diskFolder = std::filesystem::temp_directory_path().string();
const std::string memoryFolder = "/dev/shm";

BENCHMARK_CAPTURE(run, loadChangeSaveOnDisk, diskFolder, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, loadChangeSaveInMemory, memoryFolder, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, changeSaveOnDisk, diskFolder, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, changeSaveInMemory, memoryFolder, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(flush, writeAndFlushOnDisk, diskFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace norvane

BENCHMARK_MAIN();

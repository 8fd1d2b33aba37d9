// Builds the shipped default keyboard profile: the hand-written sections of the template plus a
// "KeyList" made from DefaultKeyCodeTable, so the factory key codes exist in one place only.
// Usage: default_profile_generator TEMPLATE OUTPUT

#include "models/default_key_code_table.h"
#include "profiles/json_file.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEMPLATE OUTPUT\n", argv[0]);
        return 2;
    }
    Json::Value profile = norvane::readjsonFile(argv[1]);
    if (!profile.isObject() || !profile["Device"].isArray() || !profile["Device"][0].isObject()) {
        std::fprintf(stderr, "%s: the template needs an object at \"Device\"[0]\n", argv[1]);
        return 1;
    }

    Json::Value keys(Json::arrayValue);
    for (std::size_t key = 0; key < norvane::profileKeyCount; ++key) {
        const auto code = static_cast<Json::Int>(norvane::packKeyCode(norvane::DefaultKeyCodeTable[key]));
        Json::Value entry(Json::objectValue);
        entry["Assignment"] = code;
        entry["DefaultAssignment"] = code;
        keys.append(entry);
    }
    profile["Device"][0]["KeyList"] = keys;

    norvane::writejsonFile(argv[2], profile);
    // Writing is silent by design, so check that the file holds what was meant.
    if (norvane::readjsonFile(argv[2]) != profile) {
        std::fprintf(stderr, "%s: could not be written\n", argv[2]);
        return 1;
    }
    return 0;
}

/*
 * Checks the shipped default profile file. Loading it gives a key list that matches the built-in
 * default key code table for every key, and its other sections load with nonempty values. Writing
 * it back through the JSON writer reproduces its bytes exactly.
 */
#include "models/default_key_code_table.h"
#include "profiles/json_file.h"
#include "profiles/keyboard_profiledata.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

namespace norvane {
namespace {

const std::string shippedProfile = std::string(NORVANE_DEFAULT_DATA_DIR) + "/keyboard.Json";

TEST(DefaultProfile, KeyListHoldsTheFactoryCodeOfEveryKey)
{
    CKeyboardProfiledata document;
    // Points the defaults at the same file being loaded, so each key's default assignment comes
    // from it too.
    document.setDefaultProfilePath(shippedProfile);
    document.load(shippedProfile);

    const std::vector<KeyEntry> keys = document.keyList();
    ASSERT_EQ(keys.size(), profileKeyCount);
    for (std::size_t key = 0; key < profileKeyCount; ++key) {
        EXPECT_EQ(keys[key].assignment, DefaultKeyCodeTable[key]) << key;
        EXPECT_EQ(keys[key].defaultAssignment, DefaultKeyCodeTable[key]) << key;
    }
    // A few codes as they must appear in the file, one of each kind.
    const Json::Value list = readjsonFile(shippedProfile)["Device"][0]["KeyList"];
    EXPECT_EQ(list[0]["Assignment"].asInt(), 0x200029);
    EXPECT_EQ(list[16]["DefaultAssignment"].asInt(), 0xA01B00);
    EXPECT_EQ(list[84]["Assignment"].asInt(), 0x200200);
    EXPECT_EQ(list[104]["Assignment"].asInt(), 0x200000);
    EXPECT_EQ(list[124]["Assignment"].asInt(), 0xD0A205);
    EXPECT_EQ(DefaultKeyCodeTable[169], (KeyCode{0x20, 0, 0}));
}

TEST(DefaultProfile, OtherSectionsAreUsableAndTheLayoutIsTheProgramsOwn)
{
    CKeyboardProfiledata document;
    document.load(shippedProfile);
    // Each section must differ from its default-built value, so a missing or unreadable section
    // fails.
    EXPECT_NE(document.lightInfo(), LightInfo{});
    EXPECT_NE(document.audioLightInfo(), AudioLightInfo{});
    EXPECT_NE(document.systemStages(), SystemStages{});
    EXPECT_EQ(document.customLightModeGroupIndex(), 0);

    test::TemporaryFolder folder;
    writejsonFile(folder.file("copy.Json"), readjsonFile(shippedProfile));
    // A byte-identical copy shows the writer produces exactly the layout of the shipped file.
    EXPECT_EQ(test::readBytes(folder.file("copy.Json")), test::readBytes(shippedProfile));
}

}  // namespace
}  // namespace norvane

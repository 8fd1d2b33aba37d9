// The palette file of the colour picker: the user's copy made from the shipped one, and what a
// save keeps.
#include "editors/colour_palette_file.h"
#include "profiles/json_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace norvane {
namespace {

// Each test gets its own temporary root with a DefaultData folder for the shipped palette. The
// user folder is not made here, so every test starts without a user copy.
class ColourPaletteFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "norvane-palette-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why pattern is a mutable string.
        root_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directory(root_ + "/DefaultData");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::string userFolder() const { return root_ + "/user/"; }
    std::string defaultFolder() const { return root_ + "/DefaultData/"; }
    // Each call makes a new PaletteFile over the same two folders, so what a test sees comes from
    // the files on disk.
    PaletteFile file() const { return PaletteFile(userFolder(), defaultFolder()); }
    void writeText(const std::string& path, const std::string& text) const { std::ofstream(path) << text; }

    std::string root_;
};

// Colours are written as eight upper-case hex digits. Reading accepts lower case and fewer digits
// ("ff00ff" gives 0x00FF00FF) but rejects empty text, nine digits, non-hex letters, spaces and a
// sign.
TEST_F(ColourPaletteFileTest, ColoursAreEightUpperCaseDigits)
{
    EXPECT_EQ(colorToHex(0xFFFF0000u), "FFFF0000");
    EXPECT_EQ(colorToHex(0x0000ABCDu), "0000ABCD");
    EXPECT_EQ(colourOfHex("FFFF0000"), 0xFFFF0000u);
    EXPECT_EQ(colourOfHex("ff00ff"), 0x00FF00FFu);
    for (const char* bad : {"", "FFFF00001", "GG", "12 4", "-1"}) EXPECT_FALSE(colourOfHex(bad)) << bad;
}

TEST_F(ColourPaletteFileTest, TheUserCopyIsMadeFromTheShippedOneOnce)
{
    // Of the four preset entries only the first holds a colour text; a number, a non-hex text and
    // an entry without a colour each leave their slot empty.
    writeText(defaultFolder() + "color_option_info.config", R"({"coloroptioninfo": {
        "palletDialogcoloroption": [{"color": "FF00FF00"}, {"color": 12}, {"color": "nonsense"}, {}],
        "palletDialogcoloroption_selectitem": 2,
        "palletDialogcollectcoloroption": [{"color": "FF123456", "UserData": "1"}, {"color": "FFFFFFFF", "UserData": "0"}],
        "palletDialogcollectcoloroption_selectitem": 1}})");
    const PaletteContent content = file().load();
    EXPECT_EQ(content.presets[0], 0xFF00FF00u);
    // Colours that are not colour texts are left out.
    EXPECT_FALSE(content.presets[1]);
    EXPECT_FALSE(content.presets[2]);
    EXPECT_FALSE(content.presets[3]);
    EXPECT_EQ(content.presetSelection, 2);
    EXPECT_EQ(content.collected[0], (CollectedColour{0xFF123456u, "1"}));
    EXPECT_EQ(content.collected[1], (CollectedColour{0xFFFFFFFFu, "0"}));
    EXPECT_FALSE(content.collected[2]);
    // Loading with only the shipped file present writes the user copy.
    ASSERT_TRUE(std::filesystem::exists(file().userPath()));

    // From now on the user's copy is read, even when the shipped one changes.
    writeText(defaultFolder() + "color_option_info.config", R"({"coloroptioninfo": {"palletDialogcoloroption": [{"color": "FF0000FF"}]}})");
    EXPECT_EQ(file().load().presets[0], 0xFF00FF00u);
}

// With neither file present, load gives empty slots and no selection, and makes no user copy.
TEST_F(ColourPaletteFileTest, WithoutEitherFileNothingIsWritten)
{
    const PaletteContent content = file().load();
    EXPECT_FALSE(content.presets[0]);
    EXPECT_FALSE(content.presetSelection);
    EXPECT_FALSE(std::filesystem::exists(file().userPath()));

    // Without a user folder (no home) the shipped copy is read and nothing written anywhere.
    writeText(defaultFolder() + "color_option_info.config", R"({"coloroptioninfo": {"palletDialogcoloroption": [{"color": "FF0000FF"}]}})");
    const PaletteFile shippedOnly("", defaultFolder());
    EXPECT_EQ(shippedOnly.load().presets[0], 0xFF0000FFu);
    PaletteContent changed;
    changed.presets[0] = 0xFFFFFFFFu;
    // The save is dropped, so the next load still sees the shipped colour.
    shippedOnly.savePresets(changed);
    EXPECT_FALSE(std::filesystem::exists(shippedOnly.userPath()));
    EXPECT_EQ(shippedOnly.load().presets[0], 0xFF0000FFu);
}

TEST_F(ColourPaletteFileTest, SavesWriteTheirEntriesAndKeepTheRest)
{
    writeText(defaultFolder() + "color_option_info.config",
              R"({"other": 7, "coloroptioninfo": {"palletDialogcoloroption": [{"color": "FF00FF00"}, {"color": "FF0000FF"}],
                  "palletDialogcollectcoloroption": [{"color": "FF111111", "UserData": "1"}]}})");
    // Loads first so that the user copy exists, made from the shipped file, before the saves below
    // change it.
    file().load();

    // Only preset slot 1 is set. Slot 0 stays empty, and the checks below show that an empty slot
    // keeps the file's entry.
    PaletteContent presets;
    presets.presets[1] = 0xFFFF0000u;
    presets.presetSelection = 1;
    file().savePresets(presets);
    PaletteContent collection;
    // Slot 3 lies past the file's single collected entry; the save still writes it at index 3 and
    // keeps entry 0.
    collection.collected[3] = CollectedColour{0xFF808080u, "1"};
    collection.collectedSelection = 3;
    file().saveCollection(collection);

    const Json::Value saved = readjsonFile(file().userPath());
    const Json::Value& root = saved["coloroptioninfo"];
    // A key outside coloroptioninfo survives both saves.
    EXPECT_EQ(saved["other"], 7);
    EXPECT_EQ(root["palletDialogcoloroption"][0]["color"], "FF00FF00");
    EXPECT_EQ(root["palletDialogcoloroption"][1]["color"], "FFFF0000");
    EXPECT_EQ(root["palletDialogcoloroption_selectitem"], 1);
    EXPECT_EQ(root["palletDialogcollectcoloroption"][0]["color"], "FF111111");
    EXPECT_EQ(root["palletDialogcollectcoloroption"][3]["color"], "FF808080");
    EXPECT_EQ(root["palletDialogcollectcoloroption"][3]["UserData"], "1");
    EXPECT_EQ(root["palletDialogcollectcoloroption_selectitem"], 3);
}

}  // namespace
}  // namespace norvane

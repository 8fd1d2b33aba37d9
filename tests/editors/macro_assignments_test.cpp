/*
 * Tests renumbering macro assignments after a macro leaves the list. Keys that play the removed
 * macro return to their default assignment. Keys that play a later macro have their index lowered
 * by one, and other key types are left alone. renumberMacroAssignmentsInFile applies this to a
 * profile's first Device entry and reports whether anything changed; the tests check that a file
 * is rewritten only then and that unreadable or missing files are left untouched.
 */
#include "editors/macro_assignments.h"

#include "profiles/json_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace norvane {
namespace {

namespace fs = std::filesystem;

// Every key's default assignment, which is what keys of the removed macro return to.
const KeyCode kDefaultA{0x20, 0, 0x04};

KeyEntry keyWith(KeyCode assignment)
{
    return KeyEntry{0, assignment, kDefaultA};
}

// Removing macro 2: index 1 stays, both forms of index 2 revert to A, and 4 becomes 3; a 0x20 code
// with 0x02 in code1 is untouched because only 0x70 and 0x71 codes are macros.
TEST(MacroAssignmentsTest, KeysFollowTheMacroListWhenAMacroLeavesIt)
{
    std::vector<KeyEntry> keys{
        keyWith({0x70, 1, 0}),     // before the deleted macro
        keyWith({0x70, 2, 0}),     // the deleted macro, played once
        keyWith({0x71, 2, 3}),     // the deleted macro, played repeatedly
        keyWith({0x71, 4, 3}),     // after it
        keyWith({0x20, 0x02, 7}),  // a plain key whose bytes only look like an index
    };
    EXPECT_TRUE(assignsMacro(keys, 2));
    EXPECT_FALSE(assignsMacro(keys, 3));
    EXPECT_FALSE(assignsMacro(keys, 0));

    ASSERT_TRUE(renumberMacroAssignments(keys, 2));
    const std::vector<KeyCode> expected{{0x70, 1, 0}, kDefaultA, kDefaultA, {0x71, 3, 3}, {0x20, 0x02, 7}};
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].assignment, expected[i]) << i;
    // After renumbering, no key plays macro 5 or any later one, so nothing changes and the call
    // reports false.
    EXPECT_FALSE(renumberMacroAssignments(keys, 5));
}

class ProfileFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "macro_assignments_XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer and creates the folder, so the pattern becomes
        // the folder's real name; ASSERT stops the test if the folder cannot be made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    // Removes the folder and every profile a test wrote into it.
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    static std::string readText(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A profile whose keyboard section assigns key 0 the code and key 1 the letter A; the mouse
    // section after it is not the keyboard's business.
    void writeProfile(const std::string& file, KeyCode key0)
    {
        Json::Value profile(Json::objectValue);
        profile["profilename"] = "Game";
        Json::Value keys(Json::arrayValue);
        for (KeyCode code : {key0, kDefaultA}) {
            Json::Value key(Json::objectValue);
            key["Assignment"] = static_cast<Json::UInt>(packKeyCode(code));
            key["DefaultAssignment"] = static_cast<Json::UInt>(packKeyCode(kDefaultA));
            keys.append(key);
        }
        profile["Device"][0]["KeyList"] = keys;
        // Both devices get the same keys, so any change to Device[1] would show as a difference
        // from Device[0].
        profile["Device"][1]["KeyList"] = keys;
        writejsonFile(file, profile);
    }

    static Json::UInt assignmentOf(const Json::Value& file, Json::ArrayIndex device, Json::ArrayIndex key)
    {
        return file["Device"][device]["KeyList"][key]["Assignment"].asUInt();
    }

    fs::path folder_;
};

TEST_F(ProfileFileTest, AProfileFileIsRewrittenOnlyWhenOneOfItsKeysChanged)
{
    // With macro 1 removed, a.Json's index 3 must drop to 2, while b.Json's index 0 lies before it
    // and must stay.
    writeProfile(path("a.Json"), {0x71, 3, 1});
    writeProfile(path("b.Json"), {0x70, 0, 0});
    const std::string untouched = readText(path("b.Json"));

    EXPECT_TRUE(renumberMacroAssignmentsInFile(path("a.Json"), 1));
    const Json::Value renumbered = readjsonFile(path("a.Json"));
    EXPECT_EQ(assignmentOf(renumbered, 0, 0), packKeyCode({0x71, 2, 1}));
    EXPECT_EQ(assignmentOf(renumbered, 0, 1), packKeyCode(kDefaultA));
    EXPECT_EQ(assignmentOf(renumbered, 1, 0), packKeyCode({0x71, 3, 1}));  // not the keyboard's section
    EXPECT_EQ(renumbered["profilename"].asString(), "Game");

    EXPECT_FALSE(renumberMacroAssignmentsInFile(path("b.Json"), 1));
    // A byte-for-byte match shows the unchanged file was never written, not even reformatted.
    EXPECT_EQ(readText(path("b.Json")), untouched);
}

TEST_F(ProfileFileTest, AFileWithoutAKeyboardSectionIsLeftAsItIs)
{
    // Truncated JSON that cannot be parsed into a keyboard section.
    const std::string damaged = "{ \"Device\": [ ";
    std::ofstream(path("damaged.Json"), std::ios::binary) << damaged;
    EXPECT_FALSE(renumberMacroAssignmentsInFile(path("damaged.Json"), 0));
    EXPECT_EQ(readText(path("damaged.Json")), damaged);
    EXPECT_FALSE(renumberMacroAssignmentsInFile(path("missing.Json"), 0));
    // A missing file reports false and is not created.
    EXPECT_FALSE(fs::exists(path("missing.Json")));
}

}  // namespace
}  // namespace norvane

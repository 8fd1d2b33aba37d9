/*
 * Tests ProfileList against real files in temporary folders. Most tests seed the data folder with
 * storeProfiles or raw bytes, call initList, then drive select, add, copy, rename, delete, import,
 * export, reset and link calls, and check both the entries in memory and the bytes on disk. The
 * fixture constructor writes a default keyboard document and calls setPaths, so initList always
 * runs after the paths are set, and tests call initList again whenever they change the files
 * underneath. expectListMatchesDisk is the shared check that the list file, the entries in memory
 * and the profile files agree.
 */
#include "profiles/json_file.h"
#include "profiles/profile_list.h"
#include "platform/stored_file_problems.h"
#include "temporary_folder.h"
#include "unprivileged_user.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane {
namespace {

using test::readBytes;
using test::TemporaryFolder;
using test::writeBytes;

// These ids match the timestamp pattern that first use produces and ascend from A to D. The
// rebuild test expects its entries in this order even though it writes B's file before A's.
constexpr const char* kIdA = "2020_01_01_10_00_00_001";
constexpr const char* kIdB = "2020_01_01_10_00_00_002";
constexpr const char* kIdC = "2020_01_01_10_00_00_003";
constexpr const char* kIdD = "2020_01_01_10_00_00_004";

// The light level is the only value that varies between sections, so a profile can be told apart
// from another one, or from the defaults, by it.
Json::Value deviceSection(int light)
{
    Json::Value section;
    section["LightInfo"]["Light"] = light;
    section["KeyList"][0]["Assignment"] = 2097193;
    section["KeyList"][0]["DefaultAssignment"] = 2097193;
    return section;
}

// This is a complete profile file as the program stores it. Tests compare files against it with
// Json equality, so key order and layout do not matter.
Json::Value document(const std::string& name, const std::string& id, int light)
{
    Json::Value value;
    value["profilename"] = name;
    value["profileUUID"] = id;
    value["Device"][0] = deviceSection(light);
    return value;
}

class ProfileListTest : public testing::Test {
protected:
    // The defaults use light 4, while storeProfiles gives stored profiles 10 and up. A profile
    // built from the defaults therefore never equals a seeded one by accident.
    ProfileListTest()
    {
        defaultDocument["Device"][0] = deviceSection(4);
        writejsonFile(defaults.file("keyboard.Json"), defaultDocument);
        // The data folder is passed as its empty-named file path, so the program builds profile
        // paths inside it.
        list.setPaths(data.file(""), defaults.file("keyboard.Json"));
    }

    // A list file and one profile file per entry, whose light level tells the profiles apart.
    void storeProfiles(const std::vector<ProfileListEntry>& entries, int selected)
    {
        // Entry i gets light 10 + i. In the tests, document(name, id, 10) is therefore always the
        // first seeded entry and 11 is the second.
        Json::Value tree;
        for (size_t i = 0; i < entries.size(); ++i) {
            tree["profilelist"][static_cast<int>(i)]["profilename"] = entries[i].name;
            tree["profilelist"][static_cast<int>(i)]["profileUUID"] = entries[i].id;
            writejsonFile(profilePath(entries[i].id), document(entries[i].name, entries[i].id, 10 + static_cast<int>(i)));
        }
        // The selection is written unchecked, so tests can store out-of-range values and see how
        // initList clamps them.
        tree["profileselect"] = selected;
        writejsonFile(listPath(), tree);
    }

    std::string listPath() const { return data.file("ProfileList.ini"); }
    std::string profilePath(const std::string& id) const { return data.file(id + ".Json"); }
    Json::Value profileFile(const std::string& id) const { return readjsonFile(profilePath(id)); }
    Json::Value listFile() const { return readjsonFile(listPath()); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const ProfileListEntry& entry : list.entries()) result.push_back(entry.name);
        return result;
    }

    // The list file names exactly the entries in memory, each with an existing profile file.
    void expectListMatchesDisk() const
    {
        // The list file is read fresh from disk each time, so this checks what was actually
        // written and not what is cached.
        const Json::Value tree = listFile();
        // ASSERT stops the check here on a count mismatch, before the loop indexes past the
        // shorter list.
        ASSERT_EQ(tree["profilelist"].size(), list.entries().size());
        for (size_t i = 0; i < list.entries().size(); ++i) {
            const Json::Value& entry = tree["profilelist"][static_cast<int>(i)];
            EXPECT_EQ(entry["profilename"].asString(), list.entries()[i].name);
            EXPECT_EQ(entry["profileUUID"].asString(), list.entries()[i].id);
            EXPECT_TRUE(std::filesystem::exists(profilePath(list.entries()[i].id))) << list.entries()[i].id;
        }
        // The stored selection must match the index in memory, so every change that moves the
        // selection has to rewrite the list.
        EXPECT_EQ(tree["profileselect"].asInt(), list.currentIndex());
    }

    // data holds the list file and the profile files. defaults holds the default document, plus
    // the files used for import and export so that they never show up among the profiles.
    TemporaryFolder data;
    TemporaryFolder defaults;
    // Holds only the Device array, with no name or id. Expected profiles are built by copying it
    // and adding those two members.
    Json::Value defaultDocument;
    // The paths are set, but initList has not run until a test calls it.
    ProfileList list;
};

// No list file and no profile files exist, so initList must create both from the defaults.
TEST_F(ProfileListTest, FirstUseCreatesTheListAndTheFirstProfileFromTheDefaults)
{
    list.initList();

    ASSERT_EQ(list.profileCount(), 1);
    const ProfileListEntry first = list.entries()[0];
    EXPECT_EQ(first.name, "Profile1");
    // Four digits followed by six underscore-separated groups, for example kIdA: 2020, then 01 01
    // 10 00 00, then 001.
    EXPECT_THAT(first.id, testing::MatchesRegex("[0-9]{4}(_[0-9]{2}){5}_[0-9]{3}"));
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(list.currentProfileId(), first.id);
    EXPECT_EQ(list.currentProfilePath(), profilePath(first.id));

    Json::Value expectedList;
    expectedList["profilelist"][0]["profilename"] = "Profile1";
    expectedList["profilelist"][0]["profileUUID"] = first.id;
    // Even an unlinked entry carries both link members, written as 0 and an empty string.
    expectedList["profilelist"][0]["profileislink"] = 0;
    expectedList["profilelist"][0]["profilelinkmame"] = "";
    expectedList["profileselect"] = 0;
    EXPECT_EQ(listFile(), expectedList);

    // The new profile is the default document plus its name and id, with nothing else added.
    Json::Value expectedProfile = defaultDocument;
    expectedProfile["profilename"] = "Profile1";
    expectedProfile["profileUUID"] = first.id;
    EXPECT_EQ(profileFile(first.id), expectedProfile);
}

TEST_F(ProfileListTest, SelectionIsStoredAndReadAgain)
{
    storeProfiles({{"a", kIdA}, {"b", kIdB}, {"c", kIdC}}, 1);
    list.initList();
    EXPECT_EQ(list.currentProfileId(), kIdB);

    // selectProfile writes the list at once, which is why profileselect on disk already reads 2.
    EXPECT_TRUE(list.selectProfile(2));
    EXPECT_EQ(list.currentProfileId(), kIdC);
    EXPECT_EQ(listFile()["profileselect"].asInt(), 2);
    // One past the end and negative indices are both refused, and the selection stays at 2.
    EXPECT_FALSE(list.selectProfile(3));
    EXPECT_FALSE(list.selectProfile(-1));
    EXPECT_EQ(list.currentIndex(), 2);

    // The device asks for the list to be read again after the keyboard switched profiles itself.
    Json::Value tree = listFile();
    // The list file is changed under the object and initList is called again. The new selection
    // must come from disk and not from memory.
    tree["profileselect"] = 0;
    writejsonFile(listPath(), tree);
    list.initList();
    EXPECT_EQ(list.currentProfileId(), kIdA);
    expectListMatchesDisk();
}

TEST_F(ProfileListTest, AddTakesTheFirstFreeNameAndStopsAtFifty)
{
    // The existing names are profile1 and Profile3, so the first two free numbers are 2 and 4.
    storeProfiles({{"profile1", kIdA}, {"Profile3", kIdB}}, 1);
    list.initList();

    ASSERT_TRUE(list.addProfile());
    ASSERT_TRUE(list.addProfile());
    // Profile3 blocks profile3, so names clash regardless of case. New names use the lowercase
    // form and are appended at the end.
    EXPECT_EQ(names(), (std::vector<std::string>{"profile1", "Profile3", "profile2", "profile4"}));
    // Adding appends an entry without changing the selection.
    EXPECT_EQ(list.currentIndex(), 1) << "the device still uses the selected profile";
    Json::Value expected = defaultDocument;
    expected["profilename"] = "profile2";
    expected["profileUUID"] = list.entries()[2].id;
    EXPECT_EQ(profileFile(list.entries()[2].id), expected);
    expectListMatchesDisk();

    while (list.profileCount() < 50) ASSERT_TRUE(list.addProfile());
    const size_t files = data.names().size();
    EXPECT_FALSE(list.addProfile());
    EXPECT_EQ(list.profileCount(), 50);
    EXPECT_EQ(data.names().size(), files);

    // Copy and import are not held to the fifty limit that applies to add: the count goes from 50
    // to 52.
    EXPECT_TRUE(list.copyProfile());
    writejsonFile(defaults.file("Extra.json"), document("x", "y", 1));
    EXPECT_TRUE(list.importProfile(defaults.file("Extra.json")));
    EXPECT_EQ(list.profileCount(), 52);
    expectListMatchesDisk();
}

TEST_F(ProfileListTest, CopyKeepsTheSettingsUnderANewId)
{
    // Game is the first entry and is selected, so both copies are made from it.
    storeProfiles({{"Game", kIdA}, {"b", kIdB}}, 0);
    list.initList();

    ASSERT_TRUE(list.copyProfile());
    ASSERT_TRUE(list.copyProfile());
    // The first copy takes "Game copy". Because that name is then taken, the second copy of Game
    // appends " copy" once more and becomes "Game copy copy".
    EXPECT_EQ(names(), (std::vector<std::string>{"Game", "b", "Game copy", "Game copy copy"}));
    EXPECT_EQ(list.currentIndex(), 0);

    const std::string copyId = list.entries()[2].id;
    EXPECT_NE(copyId, kIdA);
    EXPECT_NE(copyId, list.entries()[3].id);
    // Light 10 is Game's seeded value, so the copy carries the source's settings under its own
    // name and id.
    EXPECT_EQ(profileFile(copyId), document("Game copy", copyId, 10));
    EXPECT_EQ(profileFile(kIdA), document("Game", kIdA, 10)) << "the source is untouched";
    expectListMatchesDisk();
}

TEST_F(ProfileListTest, ExportWritesTheProfileFileUnchangedAndImportGivesItANewIdAndName)
{
    storeProfiles({{"work", kIdA}}, 0);
    Json::Value profile = document("work", kIdA, 10);
    // A second device section with light 99 checks that import keeps every section and not just
    // the first.
    profile["Device"][1] = deviceSection(99);
    writejsonFile(profilePath(kIdA), profile);
    list.initList();

    const std::string exported = defaults.file("Work.json");
    ASSERT_TRUE(list.exportProfile(exported));
    // Export is a byte copy of the stored profile file, not a rewrite of its parsed value.
    EXPECT_EQ(readBytes(exported), readBytes(profilePath(kIdA)));

    ASSERT_TRUE(list.importProfile(exported));
    ASSERT_TRUE(list.importProfile(exported));
    // The imported name comes from the file name Work. Because it clashes with "work" regardless
    // of case, the first import becomes "Work(1)". With that name taken, the second import becomes
    // "Work(1)(2)".
    EXPECT_EQ(names(), (std::vector<std::string>{"work", "Work(1)", "Work(1)(2)"}));
    const std::string importedId = list.entries()[1].id;
    Json::Value expected = profile;
    expected["profilename"] = "Work(1)";
    expected["profileUUID"] = importedId;
    EXPECT_EQ(profileFile(importedId), expected) << "every device section is kept";
    expectListMatchesDisk();
}

TEST_F(ProfileListTest, ImportAndExportRefuseFilesWithoutAProfileDocument)
{
    storeProfiles({{"a", kIdA}}, 0);
    list.initList();
    const Json::Value listBefore = listFile();

    // An empty file, an array, a truncated object and a bare string: none of them parses as an
    // object.
    for (const char* content : {"", "[1, 2]", "{ \"profilename\" : ", "\"text\""}) {
        writeBytes(defaults.file("Bad.json"), content);
        EXPECT_FALSE(list.importProfile(defaults.file("Bad.json"))) << content;
    }
    EXPECT_FALSE(list.importProfile(defaults.file("missing.json")));
    EXPECT_EQ(list.profileCount(), 1);
    // A failed import must leave the list file exactly as it was.
    EXPECT_EQ(listFile(), listBefore);

    // A profile file that does not parse makes export fail, and no output file is created.
    writeBytes(profilePath(kIdA), "{ truncated");
    EXPECT_FALSE(list.exportProfile(defaults.file("out.json")));
    EXPECT_FALSE(std::filesystem::exists(defaults.file("out.json")));
}

TEST_F(ProfileListTest, RenameRefusesBlankAndTakenNames)
{
    struct Case {
        const char* name;
        ProfileRenameResult result;
        const char* storedName;
    };
    // Blank means empty or whitespace only. "WORK" clashes with "work" regardless of case. "GAME"
    // differs from the entry's own name only in case and is allowed. Surrounding spaces are kept
    // in the stored name.
    const Case cases[] = {
        {"", ProfileRenameResult::BlankName, "Game"},
        {"  ", ProfileRenameResult::BlankName, "Game"},
        {"WORK", ProfileRenameResult::NameTaken, "Game"},
        {"GAME", ProfileRenameResult::Renamed, "GAME"},
        {" Racing ", ProfileRenameResult::Renamed, " Racing "},
        {"Ärger", ProfileRenameResult::Renamed, "Ärger"},
    };
    for (const Case& c : cases) {
        // The files are seeded again for each case because the previous case may have renamed the
        // entry on disk.
        storeProfiles({{"Game", kIdA}, {"work", kIdB}}, 0);
        list.initList();
        EXPECT_EQ(list.renameProfile(c.name), c.result) << c.name;
        EXPECT_EQ(names(), (std::vector<std::string>{c.storedName, "work"})) << c.name;
        EXPECT_EQ(profileFile(kIdA), document(c.storedName, kIdA, 10)) << "only the name changes: " << c.name;
        expectListMatchesDisk();
    }
}

// Names in any script are stored as their UTF-8 characters, not as "\u" escapes.
TEST_F(ProfileListTest, NamesAreStoredAsUtf8Characters)
{
    // The check runs on raw bytes because a parsed comparison could not tell characters from
    // escapes.
    storeProfiles({{"Game", kIdA}}, 0);
    list.initList();
    ASSERT_EQ(list.renameProfile("配置"), ProfileRenameResult::Renamed);
    for (const std::string& path : {listPath(), profilePath(kIdA)}) {
        const std::string bytes = readBytes(path);
        EXPECT_NE(bytes.find("\"profilename\" : \"配置\""), std::string::npos) << bytes;
        EXPECT_EQ(bytes.find("\\u"), std::string::npos) << bytes;
    }
}

// An id or name that is not UTF-8 (written by some other tool) is kept byte for byte whenever the
// list is rewritten, so the entry still names its own file.
TEST_F(ProfileListTest, IdsAndNamesThatAreNotUtf8AreKeptAsTheyAre)
{
    // The id gets bytes appended that are not valid UTF-8, so its file name can only be found if
    // those bytes survive a rewrite.
    const std::string oddId = std::string(kIdA) + "\xff\xed\xa0\x80";
    storeProfiles({{"\xc3 odd", oddId}, {"Game", kIdB}}, 0);
    list.initList();
    // Selecting and renaming the other entry rewrites the whole list, including the odd entry.
    ASSERT_TRUE(list.selectProfile(1));
    ASSERT_EQ(list.renameProfile("Work"), ProfileRenameResult::Renamed);

    EXPECT_EQ(list.entries(), (std::vector<ProfileListEntry>{{"\xc3 odd", oddId}, {"Work", kIdB}}));
    expectListMatchesDisk();
    EXPECT_EQ(profileFile(oddId), document("\xc3 odd", oddId, 10));
}

TEST_F(ProfileListTest, RenameLeavesAnUnreadableProfileFileAlone)
{
    storeProfiles({{"Game", kIdA}}, 0);
    list.initList();
    // The profile file is damaged after initList, so rename meets a file it cannot parse.
    writeBytes(profilePath(kIdA), "{ \"Device\" : [ trunc");

    // The rename still succeeds through the list: the name is changed in the list file, and the
    // damaged profile file is left byte for byte.
    EXPECT_EQ(list.renameProfile("Other"), ProfileRenameResult::Renamed);
    EXPECT_EQ(readBytes(profilePath(kIdA)), "{ \"Device\" : [ trunc");
    EXPECT_EQ(listFile()["profilelist"][0]["profilename"].asString(), "Other");
}

TEST_F(ProfileListTest, DeleteSelectsTheNeighbourAndRemovesTheFile)
{
    struct Case {
        int deleted;
        std::vector<std::string> remainingIds;
        int selected;
    };
    // Each case deletes the selected entry. The selection moves to the entry before it, or stays
    // at 0 when the first entry is deleted. For example, deleting index 2 of three selects index
    // 1.
    const Case cases[] = {
        {0, {kIdB, kIdC}, 0},
        {1, {kIdA, kIdC}, 0},
        {2, {kIdA, kIdB}, 1},
    };
    for (const Case& c : cases) {
        // Seeding with the case's index as selection makes that entry the one deleted.
        storeProfiles({{"a", kIdA}, {"b", kIdB}, {"c", kIdC}}, c.deleted);
        list.initList();
        const std::string deletedId = list.currentProfileId();

        ASSERT_TRUE(list.deleteProfile());
        std::vector<std::string> ids;
        for (const ProfileListEntry& entry : list.entries()) ids.push_back(entry.id);
        EXPECT_EQ(ids, c.remainingIds) << c.deleted;
        EXPECT_EQ(list.currentIndex(), c.selected) << c.deleted;
        EXPECT_FALSE(std::filesystem::exists(profilePath(deletedId))) << c.deleted;
        expectListMatchesDisk();
    }

    // After the loop the last case has left two profiles, so this delete leaves one, and the one
    // after it is refused.
    ASSERT_TRUE(list.deleteProfile());
    EXPECT_FALSE(list.deleteProfile()) << "the last profile stays";
    EXPECT_EQ(list.profileCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(list.currentProfilePath()));
}

TEST_F(ProfileListTest, ChangesThatTheListFileCannotTakeAreUndone)
{
    storeProfiles({{"a", kIdA}, {"b", kIdB}}, 1);
    list.initList();
    // A folder in place of the list file makes every write of the list fail.
    std::filesystem::remove(listPath());
    std::filesystem::create_directory(listPath());

    EXPECT_FALSE(list.deleteProfile());
    // The delete is refused before the profile file is removed.
    EXPECT_TRUE(std::filesystem::exists(profilePath(kIdB))) << "the file stays while a list may name it";
    EXPECT_FALSE(list.addProfile());
    EXPECT_FALSE(list.copyProfile());
    EXPECT_FALSE(list.linkApplication(0, "game"));
    // Each refused change is undone in memory, so entries and selection match the list file as it
    // was.
    EXPECT_EQ(list.entries(), (std::vector<ProfileListEntry>{{"a", kIdA}, {"b", kIdB}}));
    EXPECT_EQ(list.currentIndex(), 1);
    // Three names: the list folder and the two profile files. A refused add or copy must remove
    // any profile file it wrote.
    EXPECT_EQ(data.names().size(), 3u) << "no profile file is left without an entry";
}

TEST_F(ProfileListTest, ResetRestoresTheDefaultsKeepingNameAndId)
{
    storeProfiles({{"a", kIdA}, {"Game", kIdB}}, 1);
    list.initList();

    // Reset replaces the selected profile, B, with the defaults while keeping its name and id. The
    // other profile is not touched.
    ASSERT_TRUE(list.resetProfile());
    Json::Value expected = defaultDocument;
    expected["profilename"] = "Game";
    expected["profileUUID"] = kIdB;
    EXPECT_EQ(profileFile(kIdB), expected);
    EXPECT_EQ(profileFile(kIdA), document("a", kIdA, 10));

    // Without readable defaults the profile is kept as it is.
    writejsonFile(profilePath(kIdB), document("Game", kIdB, 11));
    // The defaults file is truncated so it no longer parses. Reset must then fail and leave the
    // profile as it was.
    writeBytes(defaults.file("keyboard.Json"), "{ \"Device\" : ");
    EXPECT_FALSE(list.resetProfile());
    EXPECT_EQ(profileFile(kIdB), document("Game", kIdB, 11));
}

TEST_F(ProfileListTest, ResetOfAHeadsetKeepsItsOwnEqualiserPresets)
{
    Json::Value presets;
    presets[0]["Name"] = "Mine";
    storeProfiles({{"a", kIdA}}, 0);
    Json::Value profile = document("a", kIdA, 10);
    profile["Device"][0]["CustomEQNameInfo"] = presets;
    writejsonFile(profilePath(kIdA), profile);
    // The device kind is set before initList. For a headset, reset keeps the profile's own
    // CustomEQNameInfo while every other section value comes from the defaults.
    list.setDeviceKind(DeviceKind::Headset);
    list.initList();

    ASSERT_TRUE(list.resetProfile());
    const Json::Value reset = profileFile(kIdA);
    EXPECT_EQ(reset["Device"][0]["CustomEQNameInfo"], presets);
    // LightInfo is checked against the defaults to show that the reset did happen.
    EXPECT_EQ(reset["Device"][0]["LightInfo"], defaultDocument["Device"][0]["LightInfo"]);
}

// A list file that cannot be used is rebuilt from the profile files in the folder, oldest first,
// each under the name stored in it; the profile files stay byte for byte as they were.
TEST_F(ProfileListTest, DamagedListIsRebuiltFromTheProfileFiles)
{
    // The cases are an empty file, a truncated list, an array, a list that is an object, an empty
    // list, and a list of entries none of which is usable.
    const struct {
        const char* content;
        bool keptAside;  // a text that does not parse as an object is kept before it is rebuilt
    } damaged[] = {
        {"", false},
        {"{ \"profilelist\" : [ { \"profilename\" : \"a\", \"profileUUID\" : \"20", true},
        {"[]", true},
        {"{ \"profilelist\" : {}, \"profileselect\" : 0 }", false},
        {"{ \"profilelist\" : [], \"profileselect\" : 0 }", false},
        {"{ \"profilelist\" : [ 1, null, \"x\", { \"profileUUID\" : 7 } ] }", false},
    };
    for (const auto& [content, keptAside] : damaged) {
        // Each case gets a fresh folder, so leftovers from one case cannot reach the next.
        TemporaryFolder folder;
        writejsonFile(folder.file(std::string(kIdB) + ".Json"), document("work", kIdB, 1));
        writejsonFile(folder.file(std::string(kIdA) + ".Json"), document("Game", kIdA, 2));
        // Made by loading a profile the list never named: no names of its own.
        Json::Value unnamed;
        unnamed["Device"][0] = deviceSection(3);
        writejsonFile(folder.file(std::string(kIdC) + ".Json"), unnamed);
        // "game" clashes with "Game" regardless of case, so the rebuild names it game(1).
        writejsonFile(folder.file(std::string(kIdD) + ".Json"), document("game", kIdD, 4));
        // Files whose names are not profile ids are not taken in, even notes.Json, which has a
        // profile extension.
        writeBytes(folder.file("notes.Json"), "[ 1 ]");
        writeBytes(folder.file("zelmo_light.config"), "{}");
        const std::string before = readBytes(folder.file(std::string(kIdA) + ".Json"));
        writeBytes(folder.file("ProfileList.ini"), content);

        ProfileList recovered;
        recovered.setPaths(folder.file(""), defaults.file("keyboard.Json"));
        recovered.initList();

        // The content is cut to 40 characters so that the failure messages stay short.
        const std::string shown = std::string(content).substr(0, 40);
        EXPECT_EQ(recovered.entries(),
                  (std::vector<ProfileListEntry>{{"Game", kIdA}, {"work", kIdB}, {"profile1", kIdC}, {"game(1)", kIdD}}))
            << shown;
        EXPECT_EQ(recovered.currentIndex(), 0) << shown;
        EXPECT_EQ(readBytes(folder.file(std::string(kIdA) + ".Json")), before) << shown;
        // The rebuilt list is written back to disk, naming all four profiles.
        EXPECT_EQ(readjsonFile(folder.file("ProfileList.ini"))["profilelist"].size(), 4u) << shown;
        const std::vector<std::string> names = folder.names();
        const auto copy = std::find_if(names.begin(), names.end(),
                                       [](const std::string& name) { return name.starts_with("ProfileList.ini.damaged-"); });
        ASSERT_EQ(copy != names.end(), keptAside) << shown;
        if (keptAside) {
            EXPECT_EQ(readBytes(folder.file(*copy)), content);
        }
        // Seven files: the four profiles, the two other files and the list. The kept-aside copy
        // makes eight.
        EXPECT_EQ(names.size(), keptAside ? 8u : 7u) << shown;
    }
}

// A list file that exists but cannot be read may name profiles the program cannot see: it is never
// replaced. The program runs on the profile files it finds (an unreadable one among them stays
// listed), keeps its selection in memory only and refuses changes that need the list written.
TEST_F(ProfileListTest, UnreadableListIsNeverWrittenAndRefusesChanges)
{
    // Three lists that exist but cannot be read: a sparse 17 MiB file, a directory, and a symlink
    // to /dev/zero.
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"larger than any list", [](const std::string& path) {
             writeBytes(path, "{ \"profilelist\" : [] }");
             ASSERT_EQ(::truncate(path.c_str(), 17 * 1024 * 1024), 0);
         }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"a link to an endless device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    };
    // Drains problems recorded by earlier tests, so each case below can expect exactly one.
    takeStoredFileProblems();
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        TemporaryFolder folder;
        writejsonFile(folder.file(std::string(kIdA) + ".Json"), document("Game", kIdA, 2));
        writejsonFile(folder.file(std::string(kIdB) + ".Json"), document("Work", kIdB, 3));
        // A 17 MiB profile file is too large to read, yet it stays listed under a generated name.
        writeBytes(folder.file(std::string(kIdC) + ".Json"), "{}");
        ASSERT_EQ(::truncate(folder.file(std::string(kIdC) + ".Json").c_str(), 17 * 1024 * 1024), 0);
        item.make(folder.file("ProfileList.ini"));
        // lstat describes the link itself rather than its target, so a replaced symlink would show
        // up as a change.
        struct stat before {};
        ASSERT_EQ(::lstat(folder.file("ProfileList.ini").c_str(), &before), 0);
        const std::vector<std::string> namesBefore = folder.names();

        ProfileList unreadable;
        unreadable.setPaths(folder.file(""), defaults.file("keyboard.Json"));
        unreadable.initList();
        EXPECT_EQ(unreadable.entries(),
                  (std::vector<ProfileListEntry>{{"Game", kIdA}, {"Work", kIdB}, {"profile1", kIdC}}));
        // The selection can still change, but only in memory, because the list is never written.
        EXPECT_TRUE(unreadable.selectProfile(1));
        EXPECT_EQ(unreadable.currentProfileId(), kIdB);
        EXPECT_FALSE(unreadable.addProfile());
        EXPECT_FALSE(unreadable.copyProfile());
        EXPECT_FALSE(unreadable.deleteProfile());

        struct stat after {};
        ASSERT_EQ(::lstat(folder.file("ProfileList.ini").c_str(), &after), 0);
        // The same inode, mode and size show that the list was neither replaced nor rewritten.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(folder.names(), namesBefore);
        const std::vector<StoredFileProblem> problems = takeStoredFileProblems();
        // One problem for the list file per case. The unreadable profile file is not reported
        // here.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].path, folder.file("ProfileList.ini"));
    }
}

TEST_F(ProfileListTest, ListTheUserMayNotReadIsLeftByteForByte)
{
    const test::UnprivilegedUser user;
    // The test runs only where the process can act as another user.
    if (!user.available()) GTEST_SKIP() << "no unprivileged user to run as";
    storeProfiles({{"Game", kIdA}, {"Work", kIdB}}, 1);
    const std::string before = readBytes(listPath());
    // The user owns the data folder and every file in it, so any refusal comes from the unreadable
    // list and not from folder permissions.
    for (const std::string& name : data.names()) ASSERT_TRUE(user.own(data.file(name)));
    ASSERT_TRUE(user.own(data.file("")));
    // Mode 0 makes the list unreadable to its owner, while root running the test still reads it
    // afterwards.
    ASSERT_EQ(::chmod(listPath().c_str(), 0), 0);
    // The defaults folder must stay reachable for the user, or its failure would mix into the
    // result.
    ASSERT_EQ(::chmod(defaults.file("").c_str(), 0755), 0);

    // The lambda runs as the user and returns 0 only if the add was refused, the count stayed at
    // 2, and the single problem reported is the list path with NoPermission.
    EXPECT_EQ(user.run([&] {
        ProfileList unreadable;
        unreadable.setPaths(data.file(""), defaults.file("keyboard.Json"));
        unreadable.initList();
        unreadable.selectProfile(0);
        const bool refused = !unreadable.addProfile() && unreadable.profileCount() == 2;
        return refused && takeStoredFileProblems() == std::vector<StoredFileProblem>{{listPath(), StoredFileFault::NoPermission}}
                   ? 0
                   : 1;
    }), 0);
    ::chmod(listPath().c_str(), 0644);
    EXPECT_EQ(readBytes(listPath()), before);
    // Three names means the user's run added no file next to the list and the profile.
    EXPECT_EQ(data.names().size(), 3u);
}

// A profile file that cannot be read is neither reset nor copied: both would lose what it holds.
TEST_F(ProfileListTest, ResetAndCopyLeaveAnUnreadableProfileAlone)
{
    storeProfiles({{"Game", kIdA}}, 0);
    list.initList();
    // Truncating to 17 MiB makes the profile file too large to read, while the list still names
    // it.
    ASSERT_EQ(::truncate(profilePath(kIdA).c_str(), 17 * 1024 * 1024), 0);

    EXPECT_FALSE(list.resetProfile());
    EXPECT_FALSE(list.copyProfile());
    EXPECT_EQ(list.renameProfile("Other"), ProfileRenameResult::Renamed);
    // Neither the refused reset nor the rename touched the file; its size is still the sparse 17
    // MiB.
    EXPECT_EQ(std::filesystem::file_size(profilePath(kIdA)), 17u * 1024 * 1024);
    EXPECT_EQ(data.names().size(), 2u);
}

TEST_F(ProfileListTest, EmptyListWithoutProfileFilesStartsAgainWithProfile1)
{
    // An empty list with a selection of 3 and no profile files is treated like first use, so the
    // selection ends at 0.
    writeBytes(listPath(), "{ \"profilelist\" : [], \"profileselect\" : 3 }");
    list.initList();

    ASSERT_EQ(names(), std::vector<std::string>{"Profile1"});
    EXPECT_EQ(profileFile(list.currentProfileId())["Device"], defaultDocument["Device"]);
    expectListMatchesDisk();
}

TEST_F(ProfileListTest, EntriesThatNameNoFileOfTheirOwnAreLeftOut)
{
    // The ids include empty, outside the folder, containing NUL, and a duplicate of the first; the
    // list also holds a bare string. These are dropped. The entry whose name is the number 5 is
    // kept under a generated name.
    writeBytes(listPath(), R"({ "profilelist" : [
        { "profilename" : "a", "profileUUID" : "2020_01_01_10_00_00_001" },
        { "profilename" : "empty", "profileUUID" : "" },
        { "profilename" : "outside", "profileUUID" : "../../etc/x" },
        { "profilename" : "nul", "profileUUID" : "ab\u0000cd" },
        { "profilename" : "again", "profileUUID" : "2020_01_01_10_00_00_001" },
        { "profilename" : 5, "profileUUID" : "2020_01_01_10_00_00_003" },
        "stray"
      ], "profileselect" : 3 })");
    list.initList();

    EXPECT_EQ(list.entries(), (std::vector<ProfileListEntry>{{"a", kIdA}, {"profile1", kIdC}}));
    // Stored index 3 is the nul entry. Indices 2 and 1 were dropped too, so the selection falls
    // back to index 0, "a".
    EXPECT_EQ(list.currentIndex(), 0) << "the selected entry was left out: the one before it";
    // Every kept entry must resolve to a file directly inside the data folder.
    for (int i = 0; i < list.profileCount(); ++i) {
        EXPECT_EQ(std::filesystem::path(list.profileFilePath(i)).parent_path(),
                  std::filesystem::path(data.file("x")).parent_path());
    }
    // An index past the end gives an empty path.
    EXPECT_EQ(list.profileFilePath(2), "");
    EXPECT_EQ(listFile()["profilelist"].size(), 2u);
}

TEST_F(ProfileListTest, OversizedListIsCutAtTheBound)
{
    std::string text = "{ \"profileselect\" : 5000, \"profilelist\" : [";
    // 200000 entries with ids "0" and up and no names, far more than the bound.
    for (int i = 0; i < 200000; ++i) text += (i == 0 ? "" : ",") + std::string("{\"profileUUID\":\"") + std::to_string(i) + "\"}";
    writeBytes(listPath(), text + "] }");
    list.initList();

    ASSERT_EQ(list.profileCount(), static_cast<int>(ProfileList::kMaxListedProfiles));
    // Entries are kept up to the bound in file order. The 1000th unnamed entry, id "999", gets the
    // generated name profile1000.
    EXPECT_EQ(list.entries().back(), (ProfileListEntry{"profile1000", "999"}));
    // Stored selection 5000 is clamped to the last kept index.
    EXPECT_EQ(list.currentIndex(), 999);
    // Copying is refused at the bound, because the entry would be dropped on the next read.
    EXPECT_FALSE(list.copyProfile()) << "a copy beyond the bound would be lost on the next start";
}

TEST_F(ProfileListTest, StoredSelectionIsClampedIntoTheList)
{
    // Each pair is the stored JSON text and the expected index among three entries. 1.9 truncates
    // to 1, true counts as 1, a string or null gives 0, and values past either end clamp to 0 or
    // 2.
    const std::pair<const char*, int> cases[] = {
        {"1", 1}, {"99", 2}, {"-4", 0}, {"1.9", 1}, {"\"2\"", 0}, {"null", 0}, {"true", 1}, {"1e300", 2}, {"-1e300", 0},
    };
    for (const auto& [stored, selected] : cases) {
        storeProfiles({{"a", kIdA}, {"b", kIdB}, {"c", kIdC}}, 0);
        std::string text = readBytes(listPath());
        // 19 is the length of the text `"profileselect" : 0`, which relies on the writer putting
        // spaces around the colon.
        text.replace(text.find("\"profileselect\" : 0"), 19, std::string("\"profileselect\" : ") + stored);
        writeBytes(listPath(), text);
        list.initList();
        EXPECT_EQ(list.currentIndex(), selected) << stored;
        // The clamped value is written back to the list file.
        EXPECT_EQ(listFile()["profileselect"].asInt(), selected) << stored;
    }
}

TEST_F(ProfileListTest, ApplicationLinksAreStoredInTheEntriesAndMoveBetweenProfiles)
{
    storeProfiles({{"a", kIdA}, {"b", kIdB}, {"c", kIdC}}, 1);
    list.initList();
    const auto stored = [&](int index) {
        const Json::Value entry = listFile()["profilelist"][index];
        return std::make_pair(entry["profileislink"], entry["profilelinkmame"]);
    };

    // Link names are trimmed before they are stored, and a linked entry stores 1 with the name.
    ASSERT_TRUE(list.linkApplication(1, "  Firefox "));
    EXPECT_EQ(list.entries()[1].linkedApplication, "Firefox");
    EXPECT_EQ(stored(1), std::make_pair(Json::Value(1), Json::Value("Firefox")));
    EXPECT_EQ(stored(0), std::make_pair(Json::Value(0), Json::Value("")));

    // One application brings one profile: its link moves.
    ASSERT_TRUE(list.linkApplication(2, "firefox"));
    EXPECT_EQ(list.entries()[1].linkedApplication, "");
    EXPECT_EQ(list.entries()[2].linkedApplication, "firefox");

    // A link name of only whitespace is refused, as are indices outside the list.
    EXPECT_FALSE(list.linkApplication(0, " \t"));
    EXPECT_FALSE(list.linkApplication(3, "game"));
    EXPECT_FALSE(list.unlinkApplication(-1));

    // A copy starts without the link, so that the application still brings one profile.
    ASSERT_TRUE(list.selectProfile(2));
    // The selected entry 2 has the link, yet the copy starts unlinked.
    ASSERT_TRUE(list.copyProfile());
    EXPECT_EQ(list.entries().back().linkedApplication, "");

    // A second ProfileList reading the same folder sees the same entries, links included, which
    // shows the links were written to disk.
    ProfileList again;
    again.setPaths(data.file(""), defaults.file("keyboard.Json"));
    again.initList();
    EXPECT_EQ(again.entries(), list.entries());

    ASSERT_TRUE(list.unlinkApplication(2));
    EXPECT_EQ(stored(2), std::make_pair(Json::Value(0), Json::Value("")));
}

// Earlier versions write 0 and "" and never read the members; a link needs both set.
TEST_F(ProfileListTest, StoredLinksAreReadOnlyWhereBothMembersSaySo)
{
    // Only entry a has profileislink as the number 1 together with a non-blank text name. The
    // others have 0, an empty name, a string "1", a numeric name, or no link members.
    writeBytes(listPath(), R"({ "profilelist" : [
        { "profilename" : "a", "profileUUID" : "2020_01_01_10_00_00_001", "profileislink" : 1, "profilelinkmame" : " game " },
        { "profilename" : "b", "profileUUID" : "2020_01_01_10_00_00_002", "profileislink" : 0, "profilelinkmame" : "game" },
        { "profilename" : "c", "profileUUID" : "2020_01_01_10_00_00_003", "profileislink" : 1, "profilelinkmame" : "" },
        { "profilename" : "d", "profileUUID" : "2020_01_01_10_00_00_004", "profileislink" : "1", "profilelinkmame" : "x" },
        { "profilename" : "e", "profileUUID" : "2020_01_01_10_00_00_005", "profileislink" : 1, "profilelinkmame" : 7 },
        { "profilename" : "f", "profileUUID" : "2020_01_01_10_00_00_006" }
      ], "profileselect" : 0 })");
    list.initList();

    std::vector<std::string> links;
    for (const ProfileListEntry& entry : list.entries()) links.push_back(entry.linkedApplication);
    // Only the first entry keeps a link, with its name trimmed to "game".
    EXPECT_EQ(links, (std::vector<std::string>{"game", "", "", "", "", ""}));
}

}  // namespace
}  // namespace norvane

/*
 * Tests CKeyboardProfiledata, which reads one device section of a keyboard profile into typed
 * records, lets setters change them and writes them back with save. A fixture writes a default
 * profile to keyboard.Json and points the document at it and at p.Json. load then reads a profile,
 * creating or rebuilding its section from the default file when it is missing or damaged. The
 * tests cover damaged, unreadable, linked and externally changed files, and how every setting
 * reads when members have the wrong type. They also cover the separate other-profile path and the
 * light effect files named by a loaded light library.
 */
#include "profiles/json_file.h"
#include "profiles/keyboard_profiledata.h"
#include "platform/stored_file_problems.h"
#include "temporary_folder.h"
#include "unprivileged_user.h"

#include <gtest/gtest.h>
#include <json/writer.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane {
namespace {

using test::readBytes;
using test::TemporaryFolder;
using test::writeBytes;

// The factory profile has three keys and Light 4; later tests look for Light 4 to tell the
// defaults apart from a stored profile's Light 1, 2 or 3.
constexpr const char* defaultProfile = R"({
   "Device" : [
      {
         "KeyList" : [
            { "Assignment" : 2097193, "DefaultAssignment" : 2097193 },
            { "Assignment" : 2097210, "DefaultAssignment" : 2097210 },
            { "Assignment" : 10492672, "DefaultAssignment" : 10492672 }
         ],
         "LightInfo" : { "SelectItem" : 1, "Light" : 4, "Speed" : 2, "MultiColor" : 1, "Red" : 255 },
         "SystemStages" : { "Repeat" : 5, "RepeatDelay" : 1 }
      }
   ]
})";

class KeyboardProfiledataTest : public testing::Test {
protected:
    // Both paths are set before any load, since load falls back to the default file when the
    // profile is missing or damaged.
    KeyboardProfiledataTest()
    {
        writeBytes(folder.file("keyboard.Json"), defaultProfile);
        document.setDefaultProfilePath(folder.file("keyboard.Json"));
        document.setProfilePath(folder.file("p.Json"));
    }

    // Reads p.Json from disk on each call, so checks see what was written, not the document's
    // memory.
    Json::Value profileFile() { return readjsonFile(folder.file("p.Json")); }

    TemporaryFolder folder;
    CKeyboardProfiledata document;
};

TEST_F(KeyboardProfiledataTest, MissingProfileIsCreatedFromTheDefaultSection)
{
    // p.Json does not exist yet, so load creates it from Device[0] of the default file and returns
    // that section.
    const Json::Value section = document.load(folder.file("p.Json"));

    const Json::Value factory = readjsonFile(folder.file("keyboard.Json"))["Device"][0];
    EXPECT_EQ(section, factory);
    Json::Value expected;
    expected["Device"][0] = factory;
    EXPECT_EQ(profileFile(), expected) << "no profilename or profileUUID: only the profile list writes them";
    EXPECT_EQ(document.keyList().size(), 3u);
}

TEST_F(KeyboardProfiledataTest, DeviceArrayShorterThanTheIndexIsFilledFromTheDefaultFile)
{
    writeBytes(folder.file("keyboard.Json"), R"({ "Device" : [ null, null, { "LightInfo" : { "Light" : 3 } } ] })");
    writeBytes(folder.file("p.Json"),
               R"({ "profilename" : "Work", "profileUUID" : "p", "Device" : [ { "LightInfo" : { "Light" : 1 } } ] })");
    // Index 2 lies past the profile's one-element Device array, so that entry is copied from the
    // default file's index 2, while entry 0 and the top-level members stay as they were.
    document.setDeviceIndex(2);

    document.load(folder.file("p.Json"));

    EXPECT_EQ(document.lightInfo().light, 3);
    const Json::Value file = profileFile();
    EXPECT_EQ(file["Device"][2]["LightInfo"]["Light"].asInt(), 3);
    EXPECT_EQ(file["Device"][0]["LightInfo"]["Light"].asInt(), 1);
    // The gap at index 1 is left null rather than filled.
    EXPECT_TRUE(file["Device"][1].isNull());
    EXPECT_EQ(file["profilename"].asString(), "Work");
    EXPECT_EQ(file["profileUUID"].asString(), "p");
}

// A damaged profile is rebuilt from the defaults; what it held is kept beside it first (an empty
// file holds nothing worth keeping, and a file that is a sound object only lacks its section).
TEST_F(KeyboardProfiledataTest, DamagedProfileIsKeptAsideAndRebuilt)
{
    // A second profile in the same folder must not be touched by the repair of p.Json.
    writeBytes(folder.file("other.Json"), "{ \"Device\" : [ { \"x\" : 1 } ] }");
    // Truncated text, a plain string and an array are kept aside; an empty file and an object
    // whose Device is a number are rebuilt without a copy.
    const struct {
        const char* bytes;
        bool keptAside;
    } cases[] = {
        {"", false},
        {"{ \"Device\" : [ {", true},
        {"\"just text\"", true},
        {"[ 1, 2 ]", true},
        {"{ \"Device\" : 7 }", false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.bytes);
        // Copies left by the previous case are removed, so each case counts only its own.
        for (const std::string& name : folder.names()) {
            if (name.starts_with("p.Json.damaged-")) std::filesystem::remove(folder.file(name));
        }
        writeBytes(folder.file("p.Json"), item.bytes);
        document.load(folder.file("p.Json"));
        // Light 4 and a Device[0] equal to the default's show the section was rebuilt from the
        // defaults in every case.
        EXPECT_EQ(document.lightInfo().light, 4);
        EXPECT_EQ(profileFile()["Device"][0], readjsonFile(folder.file("keyboard.Json"))["Device"][0]);

        std::vector<std::string> copies;
        for (const std::string& name : folder.names()) {
            if (name.starts_with("p.Json.damaged-")) copies.push_back(name);
        }
        // At most one copy is made, named p.Json.damaged- plus a suffix, and it holds the damaged
        // bytes unchanged.
        ASSERT_EQ(copies.size(), item.keptAside ? 1u : 0u);
        if (item.keptAside) {
            EXPECT_EQ(readBytes(folder.file(copies[0])), item.bytes);
        }
    }
    EXPECT_EQ(readBytes(folder.file("other.Json")), "{ \"Device\" : [ { \"x\" : 1 } ] }");
}

// A profile that exists but cannot be read holds the user's settings: the document works on the
// defaults, tells the user once, and never writes the file, not even once it becomes readable,
// until it is loaded again.
TEST_F(KeyboardProfiledataTest, UnreadableProfileIsReportedAndNeverWritten)
{
    // Light 1 stands for the user's setting, which the defaults must never replace on disk.
    const std::string stored = R"({ "profilename" : "Work", "Device" : [ { "LightInfo" : { "Light" : 1 } } ] })";
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"larger than any profile", [&](const std::string& path) {
             writeBytes(path, stored);
             // Truncating extends the file to 17 MiB with a zero-filled tail, too large to be
             // read.
             ASSERT_EQ(::truncate(path.c_str(), 17 * 1024 * 1024), 0);
         }},
        {"a link to an endless device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    // Clears problems reported earlier, so each case sees only the entry raised for its own path.
    takeStoredFileProblems();
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // &item - cases is the case index, giving p-0.Json, p-1.Json and p-2.Json, so the cases
        // never share a file.
        const std::string path = folder.file(std::string("p-") + std::to_string(&item - cases) + ".Json");
        item.make(path);
        struct stat before {};
        // lstat records the entry itself, so a link is compared as a link and not through its
        // target.
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);

        CKeyboardProfiledata profile;
        profile.setDefaultProfilePath(folder.file("keyboard.Json"));
        profile.setProfilePath(path);
        profile.load(path);
        EXPECT_EQ(profile.lightInfo().light, 4) << "the defaults, in memory";
        profile.setLightInfo(LightInfo{.light = 2});
        // save, saveOther and writeWholeFile are each tried on the unreadable path, and none of
        // them may write it.
        profile.save();
        profile.saveOther(path);
        profile.writeWholeFile(Json::Value(Json::objectValue), path);

        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        // An unchanged inode shows the file was not replaced by a new one; an unchanged mode and
        // size show it was not written in place.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        // One load and three write attempts yield a single report, whose fault matches what
        // readStoredFile gives for the path.
        EXPECT_EQ(takeStoredFileProblems(), (std::vector<StoredFileProblem>{{path, readStoredFile(path).fault}}));
    }

    // The oversized file is repaired by hand while the program runs: the document still does not
    // write over it, as what it holds is not the file's content; loading it again reads it.
    const std::string repaired = folder.file("p-0.Json");
    CKeyboardProfiledata profile;
    profile.setDefaultProfilePath(folder.file("keyboard.Json"));
    profile.setProfilePath(repaired);
    // Loading the oversized file marks it as unreadable for this document.
    profile.load(repaired);
    writeBytes(repaired, stored);
    // The file now holds a sound profile, yet this save still writes nothing, since the document's
    // content came from the defaults and not from this file.
    profile.save();
    EXPECT_EQ(readBytes(repaired), stored);
    // Loading again reads the repaired file, after which saves go through as usual.
    profile.load(repaired);
    EXPECT_EQ(profile.lightInfo().light, 1);
    profile.setLightInfo(LightInfo{.light = 3});
    profile.save();
    EXPECT_EQ(readjsonFile(repaired)["Device"][0]["LightInfo"]["Light"].asInt(), 3);
}

TEST_F(KeyboardProfiledataTest, ProfileTheUserMayNotReadIsLeftByteForByte)
{
    // The read must fail for lack of permission, which a superuser would bypass, so the document
    // runs as another user.
    const test::UnprivilegedUser user;
    if (!user.available()) GTEST_SKIP() << "no unprivileged user to run as";
    const std::string path = folder.file("p.Json");
    const std::string stored = R"({ "profilename" : "Work", "Device" : [ { "LightInfo" : { "Light" : 1 } } ] })";
    writeBytes(path, stored);
    // The user owns the folder and the file, but mode 0 bars reading the file; the default file
    // stays readable at 0644.
    ASSERT_TRUE(user.own(folder.file("")));
    ASSERT_TRUE(user.own(path));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    ASSERT_EQ(::chmod(folder.file("keyboard.Json").c_str(), 0644), 0);

    // The lambda runs as the user and returns 0 only if the change stays in memory and one
    // NoPermission problem was reported for the path.
    EXPECT_EQ(user.run([&] {
        CKeyboardProfiledata profile;
        profile.setDefaultProfilePath(folder.file("keyboard.Json"));
        profile.setProfilePath(path);
        profile.load(path);
        profile.setLightInfo(LightInfo{.light = 2});
        profile.save();
        const bool reported = takeStoredFileProblems() == std::vector<StoredFileProblem>{{path, StoredFileFault::NoPermission}};
        return profile.lightInfo().light == 2 && reported ? 0 : 1;
    }), 0);
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(readBytes(path), stored);
}

// A profile kept elsewhere behind a link stays there: the link stays and the target keeps its mode.
TEST_F(KeyboardProfiledataTest, LinkedProfileIsSavedThroughTheLink)
{
    std::filesystem::create_directory(folder.file("synced"));
    writeBytes(folder.file("synced/p.Json"), R"({ "profilename" : "Work", "Device" : [ { "LightInfo" : { "Light" : 1 } } ] })");
    ASSERT_EQ(::chmod(folder.file("synced/p.Json").c_str(), 0600), 0);
    // The link's target is relative to the link's own folder, so p.Json points at synced/p.Json.
    std::filesystem::create_symlink("synced/p.Json", folder.file("p.Json"));

    document.load(folder.file("p.Json"));
    document.setLightInfo(LightInfo{.light = 3});
    document.save();

    // The save went through the link: the link was not replaced by a regular file, and the target
    // keeps the profile's name and its 0600 mode.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("p.Json")));
    const Json::Value saved = readjsonFile(folder.file("synced/p.Json"));
    EXPECT_EQ(saved["Device"][0]["LightInfo"]["Light"].asInt(), 3);
    EXPECT_EQ(saved["profilename"].asString(), "Work");
    struct stat status {};
    ASSERT_EQ(::stat(folder.file("synced/p.Json").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(KeyboardProfiledataTest, WithoutAnyFileEverySettingReadsZero)
{
    // With the default file missing as well, load has nothing to copy and returns null.
    document.setDefaultProfilePath(folder.file("missing.Json"));
    EXPECT_TRUE(document.load(folder.file("p.Json")).isNull());

    // The profile is still created, with a Device array holding a null section.
    EXPECT_TRUE(profileFile()["Device"][0].isNull());
    EXPECT_TRUE(profileFile()["Device"].isArray());
    // Every record reads as its value-initialised form and every list as empty.
    EXPECT_EQ(document.lightInfo(), LightInfo{});
    EXPECT_EQ(document.audioLightInfo(), AudioLightInfo{});
    EXPECT_EQ(document.systemStages(), SystemStages{});
    EXPECT_TRUE(document.keyList().empty());
    EXPECT_TRUE(document.lightList().empty());
    EXPECT_EQ(document.customLightModeGroupIndex(), 0);
}

TEST_F(KeyboardProfiledataTest, SaveAfterSetKeyListKeepsDefaultsNameAndOtherDevices)
{
    writeBytes(folder.file("p.Json"), R"({
        "profilename" : "Work", "profileUUID" : "2019_01_08_16_05_42_317",
        "Device" : [
            { "KeyList" : [ { "Assignment" : 5, "DefaultAssignment" : 2097193 },
                            { "Assignment" : 6, "DefaultAssignment" : 2097210 } ] },
            { "DPIStages" : { "StageActive" : 2 } }
        ]
    })");
    document.load(folder.file("p.Json"));
    std::vector<KeyEntry> keys = document.keyList();
    ASSERT_EQ(keys.size(), 2u);
    keys[0].assignment = KeyCode{1, 2, 3};
    // Resetting a key to its default stores the default's number, 2097210, as its Assignment.
    keys[1].assignment = keys[1].defaultAssignment;
    // The list is written by its order, not by the positions it carries.
    keys[1].position = 7;
    document.setKeyList(keys);
    document.save();

    const Json::Value file = profileFile();
    EXPECT_EQ(file["profilename"].asString(), "Work");
    EXPECT_EQ(file["profileUUID"].asString(), "2019_01_08_16_05_42_317");
    // Device[1], which the document does not edit, and the top-level members survive the save.
    EXPECT_EQ(file["Device"][1]["DPIStages"]["StageActive"].asInt(), 2);
    const Json::Value& list = file["Device"][0]["KeyList"];
    ASSERT_EQ(list.size(), 2u);
    // KeyCode{1, 2, 3} packs one byte per part, high part first: 1 * 65536 + 2 * 256 + 3 = 66051.
    EXPECT_EQ(list[0]["Assignment"].asInt(), 66051);
    EXPECT_EQ(list[0]["DefaultAssignment"].asInt(), 2097193);
    EXPECT_EQ(list[1]["Assignment"].asInt(), 2097210);
    EXPECT_EQ(list[1]["DefaultAssignment"].asInt(), 2097210);

    CKeyboardProfiledata reader;
    // A document with no paths set reads the file back and unpacks 66051 into the same KeyCode.
    reader.load(folder.file("p.Json"));
    EXPECT_EQ(reader.keyList()[0].assignment, (KeyCode{1, 2, 3}));
}

TEST_F(KeyboardProfiledataTest, SaveReplacesOnlyTheDeviceSectionAfterARename)
{
    document.load(folder.file("p.Json"));
    Json::Value file = profileFile();
    file["profilename"] = "Renamed";
    // Another writer renames the profile after the document has loaded it.
    writejsonFile(folder.file("p.Json"), file);

    // Save rereads the changed file and replaces only Device[0], so the new name stays.
    document.save();
    EXPECT_EQ(profileFile()["profilename"].asString(), "Renamed");
    EXPECT_EQ(profileFile()["Device"][0], readjsonFile(folder.file("keyboard.Json"))["Device"][0]);
}

// The document keeps what it last read or wrote of the profile, and reads the file again once
// anyone else has changed it, in place or by replacing it.
TEST_F(KeyboardProfiledataTest, ProfileChangedByAnotherProgramIsReadAgain)
{
    document.load(folder.file("p.Json"));
    document.setLightInfo(LightInfo{.light = 2});
    document.save();
    EXPECT_EQ(document.load(folder.file("p.Json"))["LightInfo"]["Light"].asInt(), 2);

    Json::Value edited = profileFile();
    edited["profilename"] = "Edited in place";
    edited["Device"][0]["LightInfo"]["Light"] = 7;
    // Writing bytes over the file changes it in place; the next load sees Light 7 instead of the
    // remembered 2.
    writeBytes(folder.file("p.Json"), Json::StyledWriter().write(edited));
    EXPECT_EQ(document.load(folder.file("p.Json"))["LightInfo"]["Light"].asInt(), 7);

    edited["profilename"] = "Replaced";
    // writejsonFile replaces the file; the following save works on the replaced file and keeps its
    // name.
    writejsonFile(folder.file("p.Json"), edited);
    document.setLightInfo(LightInfo{.light = 3});
    document.save();
    EXPECT_EQ(profileFile()["profilename"].asString(), "Replaced");
    EXPECT_EQ(profileFile()["Device"][0]["LightInfo"]["Light"].asInt(), 3);
    EXPECT_EQ(document.load(folder.file("p.Json"))["LightInfo"]["Light"].asInt(), 3);
}

TEST_F(KeyboardProfiledataTest, LoadingTheDefaultFileLeavesTheProfileUntilSave)
{
    writeBytes(folder.file("p.Json"), R"({ "profilename" : "Work", "Device" : [ { "LightInfo" : { "Light" : 1 } } ] })");
    const std::string before = readBytes(folder.file("p.Json"));
    // Loading the default file reads its section but leaves p.Json untouched.
    document.load(folder.file("keyboard.Json"));
    EXPECT_EQ(readBytes(folder.file("p.Json")), before);

    // Save writes that section, with Light 4, to the profile path and keeps the profile's name.
    document.save();
    EXPECT_EQ(profileFile()["Device"][0]["LightInfo"]["Light"].asInt(), 4);
    EXPECT_EQ(profileFile()["profilename"].asString(), "Work");
}

TEST_F(KeyboardProfiledataTest, LightInfoReadsFlagsAndMissingMembersAndWritesNumbers)
{
    writeBytes(folder.file("p.Json"), R"({ "Device" : [ { "LightInfo" :
        { "SelectItem" : 3, "Light" : 2, "Speed" : 1, "Fx" : 1, "MultiColor" : true,
          "Red" : 300, "Green" : -1, "Blue" : 7.9, "CustomGroup" : 2, "OldLedmode" : 4 } } ] })");
    document.load(folder.file("p.Json"));

    const LightInfo info = document.lightInfo();
    // Red 300 keeps its low byte, 44; Green -1 reads as 0xFF; Blue 7.9 truncates to 7; MultiColor
    // true reads as 1; the three reserved bytes read as 0.
    const LightInfo expected{3, 2, 1, 1, 1, 300 & 0xFF, 0xFF, 7, {0, 0, 0}, 0, 2, 4};
    EXPECT_EQ(info, expected);

    document.setLightInfo(info);
    document.save();
    const Json::Value stored = profileFile()["Device"][0]["LightInfo"];
    // A flag read from true is stored back as the number 1.
    EXPECT_TRUE(stored["MultiColor"].isInt());
    EXPECT_EQ(stored["MultiColor"].asInt(), 1);
    // ZZCCLedMode, absent from the input, is written as 0.
    EXPECT_EQ(stored["ZZCCLedMode"].asInt(), 0);
    EXPECT_EQ(stored.size(), 11u) << "the reserved bytes are not stored";
}

TEST_F(KeyboardProfiledataTest, RecordsRoundTripThroughTheFile)
{
    document.load(folder.file("p.Json"));
    // Every field gets a distinct value, so a mixed-up member would show.
    const AudioLightInfo audio{3, 1, 2, 3, 4, 5, 6, 1, 0};
    const SystemStages stages{10, 2, 1, 3, 1, 1};
    const std::vector<LightColor> colors{{255, 0, 0, 255}, {0, 128, 0, 17}};
    document.setAudioLightInfo(audio);
    document.setSystemStages(stages);
    // The colours go to custom group 1; reading group 1 with a count of 2 must give them back.
    document.setCustomLightMode(colors, 1);
    document.setCustomLightModeGroupIndex(1);
    document.save();

    CKeyboardProfiledata reader;
    reader.load(folder.file("p.Json"));
    EXPECT_EQ(reader.audioLightInfo(), audio);
    EXPECT_EQ(reader.systemStages(), stages);
    EXPECT_EQ(reader.customLightMode(1, 2), colors);
    EXPECT_EQ(reader.customLightModeGroupIndex(), 1);
}

TEST_F(KeyboardProfiledataTest, SetSystemStagesKeepsOtherMembers)
{
    writeBytes(folder.file("p.Json"), R"({ "Device" : [ { "SystemStages" : { "Repeat" : 70000, "Extra" : "kept" } } ] })");
    document.load(folder.file("p.Json"));
    // Repeat keeps its low 16 bits: 70000 & 0xFFFF = 4464.
    EXPECT_EQ(document.systemStages().repeat, 70000 & 0xFFFF);

    document.setSystemStages(SystemStages{1, 2, 3, 4, 5, 6});
    document.save();
    // The setter writes its six members into the existing object, so the unknown Extra stays.
    EXPECT_EQ(profileFile()["Device"][0]["SystemStages"]["Extra"].asString(), "kept");
    EXPECT_EQ(profileFile()["Device"][0]["SystemStages"]["WinFlag"].asInt(), 6);
}

TEST_F(KeyboardProfiledataTest, MissingCustomGroupIsCompletedWithZeroColours)
{
    document.load(folder.file("p.Json"));
    // The default profile has no CustomLightMode; asking for group 3 with 126 colours adds groups
    // up to 3 to the document.
    const std::vector<LightColor> colors = document.customLightMode(3, 126);
    EXPECT_EQ(colors, std::vector<LightColor>(126));
    document.save();

    const Json::Value groups = profileFile()["Device"][0]["CustomLightMode"]["LightColorInfo"];
    // Groups 0 to 2 stay null; only the group asked for is filled, with 126 colours of four zero
    // members each.
    ASSERT_EQ(groups.size(), 4u);
    for (Json::ArrayIndex group = 0; group < 3; ++group) EXPECT_TRUE(groups[group].isNull()) << group;
    ASSERT_EQ(groups[3].size(), 126u);
    Json::Value zero;
    zero["Red"] = 0;
    zero["Green"] = 0;
    zero["Blue"] = 0;
    zero["Alpha"] = 0;
    for (const Json::Value& color : groups[3]) EXPECT_EQ(color, zero);
}

TEST_F(KeyboardProfiledataTest, PartialCustomGroupKeepsItsColoursAndFillsTheRest)
{
    writeBytes(folder.file("p.Json"), R"({ "Device" : [ { "CustomLightMode" : { "LightColorInfo" :
        [ [ { "Red" : 1, "Green" : 2, "Blue" : 3, "Alpha" : 4 }, null, 9 ] ] } } ] })");
    document.load(folder.file("p.Json"));

    // Entry 0 is kept, the null and the number 9 read as zero colours, and a fourth zero entry
    // pads the group to the count asked for.
    EXPECT_EQ(document.customLightMode(0, 4),
              (std::vector<LightColor>{{1, 2, 3, 4}, {}, {}, {}}));
    document.save();
    const Json::Value group = profileFile()["Device"][0]["CustomLightMode"]["LightColorInfo"][0];
    // Save stores the padded group, with the number 9 replaced by a zero colour.
    ASSERT_EQ(group.size(), 4u);
    EXPECT_EQ(group[0]["Alpha"].asInt(), 4);
    EXPECT_EQ(group[2]["Red"].asInt(), 0);
}

// Every member or section of an unexpected JSON type reads as 0 (or the cached list) and the
// setters still store the user's change.
TEST_F(KeyboardProfiledataTest, WronglyTypedMembersReadAsZeroAndNeverStopTheProgram)
{
    // The first variant gives every section a wrong type; the second keeps the sections but gives
    // their members wrong types, including numbers far outside any field's range.
    const char* sections[] = {
        R"("KeyList" : { "a" : 1 }, "LightInfo" : "bright", "AudioLightInfo" : [ 1 ],
           "SystemStages" : 7, "CustomLightMode" : "none", "LightList" : { "x" : 1 })",
        R"("KeyList" : [ 5, "x", { "Assignment" : "y", "DefaultAssignment" : [ 1 ] }, null ],
           "LightInfo" : { "SelectItem" : "3", "Light" : [ 4 ], "Speed" : { }, "MultiColor" : "yes",
                           "Red" : 1e300, "Green" : -1e300, "Blue" : 18446744073709551615 },
           "AudioLightInfo" : { "AudioMode" : null, "7ColorFlags" : "1" },
           "SystemStages" : { "Repeat" : "10", "PollingRate" : true },
           "CustomLightMode" : { "LightColorInfo" : { "0" : [ ] }, "CustomLightModeGroupIndex" : "2" },
           "LightList" : [ 3, { "LEDBrightness" : "x", "LEDDirection" : 2.5 } ])",
    };
    for (const char* section : sections) {
        writeBytes(folder.file("p.Json"), std::string(R"({ "Device" : [ {)") + section + "} ] }");
        CKeyboardProfiledata reader;
        reader.setDefaultProfilePath(folder.file("keyboard.Json"));
        reader.setProfilePath(folder.file("p.Json"));
        reader.load(folder.file("p.Json"));

        const LightInfo info = reader.lightInfo();
        EXPECT_EQ(info.selectItem, 0) << section;
        EXPECT_EQ(info.light, 0) << section;
        EXPECT_EQ(info.multiColor, 0) << section;
        EXPECT_EQ(info.red, 0) << section;
        EXPECT_EQ(reader.audioLightInfo(), AudioLightInfo{}) << section;
        EXPECT_EQ(reader.systemStages().repeat, 0) << section;
        EXPECT_EQ(reader.customLightModeGroupIndex(), 0) << section;
        EXPECT_EQ(reader.customLightMode(0, 2), std::vector<LightColor>(2)) << section;
        // The lists may come back with entries or empty, but no entry may carry a value.
        for (const KeyEntry& key : reader.keyList()) EXPECT_EQ(key.assignment, KeyCode{}) << section;
        for (const LightListEntry& entry : reader.lightList()) EXPECT_EQ(entry.ledBrightness, 0) << section;

        // Each setter must replace its wrongly typed section with one of the right type, so the
        // change can be read back.
        reader.setKeyList({KeyEntry{0, KeyCode{0, 0, 9}, KeyCode{}}});
        reader.setLightInfo(LightInfo{.light = 2});
        reader.setSystemStages(SystemStages{.repeat = 3});
        reader.setCustomLightMode({LightColor{1, 1, 1, 1}}, 0);
        reader.save();
        CKeyboardProfiledata check;
        // check has no paths set and reads p.Json on its own.
        check.load(folder.file("p.Json"));
        EXPECT_EQ(check.keyList().at(0).assignment, (KeyCode{0, 0, 9})) << section;
        EXPECT_EQ(check.lightInfo().light, 2) << section;
        EXPECT_EQ(check.systemStages().repeat, 3) << section;
        EXPECT_EQ(check.customLightMode(0, 1).at(0), (LightColor{1, 1, 1, 1})) << section;
    }
}

TEST_F(KeyboardProfiledataTest, PositionsAndPresenceAreSetByTheReader)
{
    writeBytes(folder.file("p.Json"), R"({ "Device" : [ { "KeyList" : [ { }, { "Assignment" : 1 } ],
        "LightList" : [ { "LEDREGMode" : 2, "LEDMultiColor" : true }, { } ] } ] })");
    document.load(folder.file("p.Json"));

    const std::vector<LightListEntry> entries = document.lightList();
    ASSERT_EQ(entries.size(), 2u);
    // Both entries end in 1, set by the reader for every entry it found, even the empty object;
    // the true multi-colour flag reads as 1.
    EXPECT_EQ(entries[0], (LightListEntry{2, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(entries[1], (LightListEntry{0, 0, 0, 0, 0, 0, 0, 0, 1}));
    const std::vector<KeyEntry> keys = document.keyList();
    ASSERT_EQ(keys.size(), 2u);
    // The second key takes position 1 from its index, and Assignment 1 unpacks to KeyCode{0, 0,
    // 1}; the missing default reads as an empty code.
    EXPECT_EQ(keys[1], (KeyEntry{1, KeyCode{0, 0, 1}, KeyCode{}}));
}

TEST_F(KeyboardProfiledataTest, ListGettersFallBackToTheLastListRead)
{
    writeBytes(folder.file("p.Json"),
               R"({ "Device" : [ { "KeyList" : [ { "Assignment" : 66051 } ], "LightList" : [ { "red" : 9 } ] } ] })");
    document.load(folder.file("p.Json"));
    const std::vector<KeyEntry> keys = document.keyList();
    const std::vector<LightListEntry> lights = document.lightList();

    writeBytes(folder.file("q.Json"), R"({ "Device" : [ { "LightInfo" : { } } ] })");
    // q.Json has no KeyList or LightList, so both getters return the lists cached from p.Json.
    document.load(folder.file("q.Json"));
    EXPECT_EQ(document.keyList(), keys);
    EXPECT_EQ(document.lightList(), lights);
}

TEST_F(KeyboardProfiledataTest, OtherProfileIsEditedWithoutTouchingTheCurrentOne)
{
    document.load(folder.file("p.Json"));
    writeBytes(folder.file("q.Json"), R"({ "profilename" : "Other",
        "Device" : [ { "KeyList" : [ { "Assignment" : 1, "DefaultAssignment" : 2 } ] } ] })");

    // The other profile is loaded beside the current one and has its own key list.
    document.loadOther(folder.file("q.Json"));
    std::vector<KeyEntry> keys = document.otherKeyList();
    ASSERT_EQ(keys.size(), 1u);
    keys[0].assignment = keys[0].defaultAssignment;
    document.setOtherKeyList(keys);
    document.saveOther(folder.file("q.Json"));

    const Json::Value other = readjsonFile(folder.file("q.Json"));
    EXPECT_EQ(other["Device"][0]["KeyList"][0]["Assignment"].asInt(), 2);
    EXPECT_EQ(other["profilename"].asString(), "Other");
    // The current document still holds the three default keys, the first unpacked from 2097193.
    EXPECT_EQ(document.keyList().size(), 3u);
    EXPECT_EQ(document.keyList()[0].assignment, unpackKeyCode(2097193));
}

TEST_F(KeyboardProfiledataTest, EmptyPathsAreIgnored)
{
    // Empty paths are ignored, so the fixture's paths stay in place.
    document.setProfilePath("");
    document.setDefaultProfilePath("");
    EXPECT_EQ(document.profilePath(), folder.file("p.Json"));
    document.load(folder.file("p.Json"));
    EXPECT_EQ(document.lightInfo().light, 4) << "the default path was kept";
}

class LightEffectTest : public KeyboardProfiledataTest {
protected:
    LightEffectTest()
    {
        // Effect files are named relative to the working directory.
        char* current = ::getcwd(nullptr, 0);
        previousDirectory = current;
        std::free(current);
        EXPECT_EQ(::chdir(folder.file("").c_str()), 0);
    }
    // Restores the directory, so later tests resolve paths as before.
    ~LightEffectTest() override { EXPECT_EQ(::chdir(previousDirectory.c_str()), 0); }

    std::string previousDirectory;
};

TEST_F(LightEffectTest, StepsOfTheSelectedEffectAreRead)
{
    // The library lists effects by SelectItem; each Guid names a file in the working directory
    // with .light appended.
    writeBytes(folder.file("zelmo_light.config"),
               R"({ "LightInfo" : [ [ { "LightName" : "a", "Guid" : "first" },
                                      { "LightName" : "b", "Guid" : "second" } ] ] })");
    writeBytes(folder.file("second.light"), R"({ "LEDEffectList" : [
        { "LEDREGMode" : 5, "LEDDirection" : true, "LEDBrightness" : 4, "LEDSpeed" : 3, "LEDMultiColor" : 0,
          "red" : 1, "green" : 2, "blue" : 3, "Time" : 1500, "Cyle" : 2 }, "junk" ] })");
    // SelectItem 1 in the profile chooses the second entry, and so second.light.
    writeBytes(folder.file("p.Json"), R"({ "Device" : [ { "LightInfo" : { "SelectItem" : 1 } } ] })");

    EXPECT_TRUE(document.lightEffectList().empty()) << "no light library loaded";
    document.loadLightConfig(folder.file("zelmo_light.config"));
    document.load(folder.file("p.Json"));
    document.lightInfo();

    const std::vector<LightEffectStep> steps = document.lightEffectList();
    ASSERT_EQ(steps.size(), 2u);
    // LEDDirection true reads as 1, and the string "junk" reads as an all-zero step instead of
    // being dropped.
    EXPECT_EQ(steps[0], (LightEffectStep{5, 1, 4, 3, 0, 1, 2, 3, 1500, 2}));
    EXPECT_EQ(steps[1], LightEffectStep{});

    document.setLightInfo(LightInfo{.selectItem = 0});
    EXPECT_TRUE(document.lightEffectList().empty()) << "first.light does not exist";
    document.setLightInfo(LightInfo{.selectItem = 9});
    EXPECT_TRUE(document.lightEffectList().empty()) << "no such library entry";
}

// The light library names effect files relative to the working directory; an id that would lead
// out of it names no file at all.
TEST_F(LightEffectTest, EffectIdsThatLeadElsewhereOpenNothing)
{
    std::filesystem::create_directory(folder.file("effects"));
    // The working directory is now effects, so only inside.light lies within it; outside.light
    // sits one level up.
    ASSERT_EQ(::chdir(folder.file("effects").c_str()), 0);
    const std::string effect = R"({ "LEDEffectList" : [ { "LEDREGMode" : 5 } ] })";
    writeBytes(folder.file("outside.light"), effect);
    writeBytes(folder.file("effects/inside.light"), effect);
    // A parent step, an absolute path and a name starting with a dot are each refused, even though
    // ../outside would reach a real file.
    for (const char* guid : {"inside", "../outside", "/tmp/../outside", ".hidden"}) {
        SCOPED_TRACE(guid);
        Json::Value library;
        library["LightInfo"][0][0]["Guid"] = guid;
        writejsonFile(folder.file("zelmo_light.config"), library);
        document.loadLightConfig(folder.file("zelmo_light.config"));
        document.setLightInfo(LightInfo{.selectItem = 0});
        // Only the inside id yields its one step.
        EXPECT_EQ(document.lightEffectList().size(), std::string(guid) == "inside" ? 1u : 0u);
    }
}

}  // namespace
}  // namespace norvane

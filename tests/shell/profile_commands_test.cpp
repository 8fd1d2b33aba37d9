// The main window's profile commands over the simulated keyboard: the profile area's buttons with
// their questions and notices, the profile switch, the device reset and saving a profile after key
// edits, checked in the profile files and in what reached the keyboard.
#include "connected_keyboard_test.h"

#include "controls/device_key_button_ui.h"
#include "device/macro_image.h"
#include "editors/macro_store.h"
#include "profiles/keyboard_profiledata.h"
#include "profiles/profile_list_file.h"

#include <filesystem>
#include <fstream>

namespace norvane {
namespace {

// Helpers over the connected simulated keyboard: the current profile's id, the path of a profile's
// file, and clicks of buttons that have no place in the window.
class ProfileCommandsTest : public test::ConnectedKeyboardTest {
protected:
    std::string currentId() const { return profiles().currentProfileId(); }
    // The delete test compares this path with the device's ProfilePath to see which profile the
    // device loaded.
    std::string profileFile(const std::string& id) const { return keyboardDevice()->DataFolder() + id + ".Json"; }

    // A click of a control that another page part provides, as the skin's button would send it.
    void clickUnplacedButton(const char* name) const
    {
        // The button lives only for this one routed notification; only its name and the click
        // event reach the router.
        ui::Button button;
        button.setName(QLatin1String(name));
        window->router().route(ui::Notification{QStringLiteral("click"), &button});
    }
};

TEST_F(ProfileCommandsTest, AddAndCopyAskFirstAndNameTheNewProfiles)
{
    EXPECT_EQ(shownNames(), std::vector<std::string>{"Profile1"});
    click("device_add_btn");
    // From here questions are refused, so the second add and the first copy ask and create
    // nothing.
    answers.acceptQuestions = false;
    click("device_add_btn");
    click("device_copy_btn");
    answers.acceptQuestions = true;
    click("device_copy_btn");
    click("device_copy_btn");
    click("device_add_btn");

    // Every click asked once, refused or not: add asks message_text_27 and copy message_text_26,
    // in click order.
    EXPECT_EQ(answers.takeTexts(),
              (std::vector<QString>{"message_text_27", "message_text_27", "message_text_26", "message_text_26",
                                    "message_text_26", "message_text_27"}));
    // Traced: the first add gives profile2, the refused clicks give nothing, two copies of
    // Profile1 give "Profile1 copy" then "Profile1 copy copy", and the last add gives profile3.
    EXPECT_EQ(shownNames(),
              (std::vector<std::string>{"Profile1", "profile2", "Profile1 copy", "Profile1 copy copy", "profile3"}));
    // Adding and copying leave the selection on Profile1, so both copies were made from it.
    EXPECT_EQ(profiles().currentIndex(), 0);
    // A copy carries the current profile's settings; a new profile the defaults.
    const std::string copyId = profiles().list().entries()[2].id;
    // Entry 2 is the first copy; its Device section must equal Profile1's.
    EXPECT_EQ(readjsonFile(profileFile(copyId))["Device"], readjsonFile(profileFile(currentId()))["Device"]);
}

// The add command stops at 50 profiles; copies and imports go on.
TEST_F(ProfileCommandsTest, FiftyProfilesStopAddingButNotCopyingOrImporting)
{
    while (profiles().list().profileCount() < 50) ASSERT_TRUE(profiles().addProfile());
    // At 50 profiles the add click still shows message_text_27 but creates nothing.
    click("device_add_btn");
    EXPECT_EQ(answers.takeTexts(), std::vector<QString>{"message_text_27"});
    EXPECT_EQ(profiles().profileCount(), 50);

    click("device_copy_btn");
    EXPECT_EQ(profiles().profileCount(), 51);
    test::ScratchFolder files;
    ASSERT_TRUE(profiles().exportProfile(files.file("Game.json")));
    // The queued path stands in for the file dialog's answer; the imported profile takes the
    // file's base name.
    answers.paths.push_back(files.file("Game.json"));
    click("device_import_btn");
    EXPECT_EQ(profiles().profileCount(), 52);
    EXPECT_EQ(shownNames().back(), "Game");
}

// Deleting selects the previous profile (the new first when the first goes), the device loads it
// and writes it to the keyboard; the last profile stays.
TEST_F(ProfileCommandsTest, DeleteSelectsTheNeighbourAndKeepsTheLastProfile)
{
    // Three profiles: Profile1, profile2, profile3.
    ASSERT_TRUE(profiles().addProfile());
    ASSERT_TRUE(profiles().addProfile());
    struct Step {
        int selected;
        std::vector<std::string> remaining;
        int selectedAfter;
        bool deleted;
    };
    // Traced: deleting the first (Profile1) leaves profile2 first and selected; deleting index 1
    // (profile3) selects the previous, index 0; with only profile2 left the delete is refused, its
    // file stays and nothing is written to the keyboard.
    const Step steps[] = {
        {0, {"profile2", "profile3"}, 0, true},
        {1, {"profile2"}, 0, true},
        {0, {"profile2"}, 0, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.selected);
        profiles().selectProfile(step.selected, false);
        const std::string removedFile = profileFile(currentId());
        // Clearing the trace makes the key-table count show only what this delete wrote.
        keyboard().clearTrace();
        click("device_sub_btn");
        // The same question is shown even when the last profile is kept.
        EXPECT_EQ(answers.takeTexts(), std::vector<QString>{"message_text_29"});
        EXPECT_EQ(shownNames(), step.remaining);
        EXPECT_EQ(profiles().currentIndex(), step.selectedAfter);
        EXPECT_EQ(profiles().nameEditText().toStdString(), step.remaining[static_cast<size_t>(step.selectedAfter)]);
        EXPECT_EQ(std::filesystem::exists(removedFile), !step.deleted);
        EXPECT_EQ(keyboardDevice()->ProfilePath(), profileFile(currentId()));
        // Only a real delete loads another profile and writes its key table.
        EXPECT_EQ(requestCount(CommandCode::WriteKeyTable) > 0, step.deleted);
    }
}

TEST_F(ProfileCommandsTest, RenameTakesTheFieldAndRefusesBlankAndTakenNames)
{
    ASSERT_TRUE(profiles().addProfile());
    struct Case {
        const char* name;
        std::vector<QString> notices;
        const char* shownAfter;
    };
    // Blank names get message_text_25 and a name already taken, in any letter case, gets
    // message_text_5; an empty field changes nothing silently, and a name that differs from the
    // current one only in case is taken.
    const Case cases[] = {
        {"  ", {"message_text_25"}, "Profile1"},
        {"PROFILE2", {"message_text_5"}, "Profile1"},
        {"", {}, "Profile1"},
        {"profile1", {}, "profile1"},
        {"Work Mode", {}, "Work Mode"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        profiles().setNameEditText(QString::fromUtf8(testCase.name));
        click("device_profile_edit_save_btn");
        EXPECT_EQ(answers.takeTexts(), testCase.notices);
        EXPECT_EQ(shownNames().front(), testCase.shownAfter);
        // A rename must reach the profile file and the profile list file, not only the shown
        // names.
        EXPECT_EQ(readjsonFile(profileFile(currentId()))["profilename"].asString(), testCase.shownAfter);
        EXPECT_EQ(readProfileListTree(readjsonFile(profiles().list().listFilePath())).entries.front().name,
                  testCase.shownAfter);
    }
}

// An exported profile is the current profile file as it is; importing it gives it a new id and
// the file's name, numbered while the name is taken. Files that are no profile are left alone.
TEST_F(ProfileCommandsTest, ExportAndImportRoundTrip)
{
    ASSERT_EQ(profiles().renameProfile(QStringLiteral("work")), ProfileRenameResult::Renamed);
    test::ScratchFolder files;
    const std::string exported = files.file("Work.json");
    answers.paths.push_back(exported);
    click("device_export_btn");
    const Json::Value written = readjsonFile(exported);
    // The export is the current profile file unchanged, its name and id included.
    EXPECT_EQ(written, readjsonFile(profileFile(currentId())));
    EXPECT_EQ(written["profilename"].asString(), "work");
    EXPECT_EQ(written["profileUUID"].asString(), currentId());

    answers.paths.push_back(exported);
    click("device_import_btn");
    // "Work" is taken by "work" regardless of case, so the import is numbered "Work(1)".
    ASSERT_EQ(shownNames(), (std::vector<std::string>{"work", "Work(1)"}));
    const ProfileListEntry imported = profiles().list().entries()[1];
    EXPECT_NE(imported.id, currentId());
    const Json::Value importedFile = readjsonFile(profileFile(imported.id));
    EXPECT_EQ(importedFile["profilename"].asString(), "Work(1)");
    EXPECT_EQ(importedFile["profileUUID"].asString(), imported.id);
    EXPECT_EQ(importedFile["Device"], written["Device"]);
    // Importing adds the profile without selecting it.
    EXPECT_EQ(profiles().currentIndex(), 0);

    // A profile without profileUUID and a file that is not JSON must both be ignored without a
    // notice.
    Json::Value withoutId = written;
    withoutId.removeMember("profileUUID");
    writejsonFile(files.file("NoId.json"), withoutId);
    std::ofstream(files.file("Text.json")) << "not a profile";
    for (const char* name : {"NoId.json", "Text.json"}) {
        answers.paths.push_back(files.file(name));
        click("device_import_btn");
    }
    // With no queued path the dialog counts as cancelled.
    click("device_import_btn");  // the dialog cancelled
    EXPECT_EQ(shownNames().size(), 2u);
    EXPECT_TRUE(answers.texts.empty());
}

// Quick choices in the drop-down: only the last one is loaded, once, 400 ms after it.
TEST_F(ProfileCommandsTest, TwoQuickChoicesLoadOnlyTheSecond)
{
    ASSERT_TRUE(profiles().addProfile());
    ASSERT_TRUE(profiles().addProfile());
    const std::string third = profiles().list().entries()[2].id;
    profileCombo().selectItem(1, true);
    // Waiting 100 ms, less than the 400 ms delay, keeps the first choice from loading.
    test::processEventsUntil([] { return false; }, 100);
    profileCombo().selectItem(2, true);
    ASSERT_TRUE(test::processEventsUntil([&] { return requestCount(CommandCode::WriteKeyTable) > 0; }));
    // Another 600 ms shows that no later load follows the first.
    test::processEventsUntil([] { return false; }, 600);

    // One settings block written means the first choice was never loaded.
    EXPECT_EQ(requestCount(CommandCode::WriteSettingsBlock), 1u);
    EXPECT_EQ(keyboardDevice()->ProfilePath(), profileFile(third));
    EXPECT_EQ(currentId(), third);
    EXPECT_EQ(readProfileListTree(readjsonFile(profiles().list().listFilePath())).selected, 2);
}

// The palette of collected colours goes only with an accepted reset; "restore defaults" keeps it.
TEST_F(ProfileCommandsTest, ResetDeletesThePaletteOnlyWhenAccepted)
{
    const std::string palette = data.path() + "/color_option_info.config";
    // Sets the Windows-key lock if needed, checks it is stored as 1, and clears the trace so
    // counts cover only the next click.
    const auto lockWindowsKey = [&] {
        if (storedKeyboardSection()["SystemStages"]["WinFlag"].asInt() == 0) click("winlockflag_option");
        ASSERT_EQ(storedKeyboardSection()["SystemStages"]["WinFlag"].asInt(), 1);
        keyboard().clearTrace();
    };
    // An empty JSON array is enough for the palette file to exist.
    writejsonFile(palette, Json::Value(Json::arrayValue));
    lockWindowsKey();

    // A refused reset asks message_text_22 and changes nothing: palette, stored flag and keyboard
    // untouched.
    answers.acceptQuestions = false;
    click("device_reset_btn");
    EXPECT_EQ(answers.takeTexts(), std::vector<QString>{"message_text_22"});
    EXPECT_TRUE(std::filesystem::exists(palette));
    EXPECT_EQ(storedKeyboardSection()["SystemStages"]["WinFlag"].asInt(), 1);
    EXPECT_EQ(requestCount(CommandCode::WriteSettingsBlock), 0u);

    answers.acceptQuestions = true;
    for (const char* button : {"default_btn", "device_reset_btn"}) {
        SCOPED_TRACE(button);
        lockWindowsKey();
        click(button);
        EXPECT_EQ(answers.takeTexts(), std::vector<QString>{"message_text_22"});
        // Both buttons reset the settings; only device_reset_btn also deletes the palette.
        EXPECT_EQ(std::filesystem::exists(palette), std::string(button) == "default_btn");
        EXPECT_EQ(storedKeyboardSection()["SystemStages"]["WinFlag"].asInt(), 0);
        // The byte at index 21 of the simulated keyboard's settings must read 0 after either
        // reset.
        EXPECT_EQ(keyboard().withMemory([](const sim::KeyboardMemory& memory) { return memory.settings[21]; }), 0);
        EXPECT_GT(requestCount(CommandCode::WriteKeyTable), 0u);
    }
    // A reset leaves the profile list as it was.
    EXPECT_EQ(shownNames(), std::vector<std::string>{"Profile1"});
}

// Saving after a key edit writes the used macros, then the key table, then the profile file; a
// macro image too large for the keyboard is reported with the events to remove and stops before
// the key table.
TEST_F(ProfileCommandsTest, ProfileSaveWritesMacrosThenKeysAndStopsWhenTheyDoNotFit)
{
    CMovantisKeyboardDevice& device = *keyboardDevice();
    MacroStore macros(device.DataFolder());
    ASSERT_FALSE(macros.addMacro().empty());
    const auto recordMacro = [&](size_t events) {
        std::vector<MacroEvent> recorded;
        for (size_t index = 0; index < events; ++index) recorded.push_back({MacroEventType::Key, 0x04, index % 2 == 0, 10});
        macros.saveEvents(0, recorded);
        return recorded;
    };
    // 1100 events make a macro image larger than the keyboard's macro capacity.
    const std::vector<MacroEvent> tooLong = recordMacro(1100);
    std::vector<KeyEntry> keys = device.KeyList();
    ASSERT_GT(keys.size(), 64u);
    // Key 64 gets a new assignment so the save has a key table to write.
    keys[64].assignment = KeyCode{0x70, 0x00, 0x01};
    device.SetKeyList(keys);
    window->setEditState(false, false);

    clickUnplacedButton("key_butt_prosave");
    // The shortfall in bytes, divided by 4 plus one, is the event count the notice asks to remove;
    // an excess of 10 asks for 3.
    const size_t excess = macroImageSize({macroImageEvents(tooLong)}) - device.DeviceInfo().macroCapacity();
    const QString expected = QStringLiteral("The macros do not fit in the keyboard's memory. Remove %1 macro events and try again.")
                                 .arg(excess / 4 + 1);
    EXPECT_EQ(answers.takeTexts(), std::vector<QString>{expected});
    EXPECT_EQ(requestCount(CommandCode::WriteMacroImage), 0u);
    EXPECT_EQ(requestCount(CommandCode::WriteKeyTable), 0u);
    // A refused save writes neither macros nor keys, keeps the edit state and leaves the old
    // assignment in the profile file.
    EXPECT_FALSE(window->editStateClean());
    const auto storedAssignment = [&] {
        CKeyboardProfiledata stored;
        stored.load(device.ProfilePath());
        return stored.keyList()[64].assignment;
    };
    EXPECT_NE(storedAssignment(), keys[64].assignment);

    // Ten events fit, so the second save goes through without a notice.
    recordMacro(10);
    clickUnplacedButton("key_butt_prosave");
    EXPECT_TRUE(answers.texts.empty());
    const std::vector<uint8_t> requests = test::requestsOver(keyboard(), sim::Link::Wired);
    // The wired request log must show the macro image written before the key table.
    const auto macroWrite = std::find(requests.begin(), requests.end(), static_cast<uint8_t>(CommandCode::WriteMacroImage));
    const auto keyWrite = std::find(requests.begin(), requests.end(), static_cast<uint8_t>(CommandCode::WriteKeyTable));
    ASSERT_NE(macroWrite, requests.end());
    EXPECT_LT(macroWrite, keyWrite);
    // keyIndex maps key 64 to its slot in the key table, where each key takes 3 bytes.
    const size_t position = device.KeyMaps().keyIndex[64];
    const std::array<uint8_t, 3> written = keyboard().withMemory([&](const sim::KeyboardMemory& memory) {
        return std::array<uint8_t, 3>{memory.keyTable[3 * position], memory.keyTable[3 * position + 1], memory.keyTable[3 * position + 2]};
    });
    EXPECT_EQ(written, (std::array<uint8_t, 3>{0x70, 0x00, 0x01}));
    EXPECT_EQ(storedAssignment(), keys[64].assignment);
    EXPECT_EQ(page().keyButton(64)->keyFlag(), 1);
    // After a full save the key is marked as changed on its button, the new assignment is in the
    // profile file, and the edit state is clean again.
    EXPECT_TRUE(window->editStateClean());
}

// While an edit or a recording holds the selector, the profile list is locked as a whole.
TEST_F(ProfileCommandsTest, EditStateLocksTheProfileListAndTheSelector)
{
    const ui::Control* selector = window->findControl(QStringLiteral("device_select_layout"));
    // An edit alone locks both the profile area and the selector; with the second flag set both
    // stay enabled.
    window->setEditState(true, false);
    EXPECT_FALSE(profiles().isEnabled());
    EXPECT_FALSE(selector->isEnabled());
    window->setEditState(true, true);
    EXPECT_TRUE(profiles().isEnabled());
    EXPECT_TRUE(selector->isEnabled());
}

TEST_F(ProfileCommandsTest, SpreadButtonOpensAndClosesTheProfileFunctions)
{
    // Opening the profile functions grows the area's fixed height; closing returns it to the
    // height it had before.
    const int closedHeight = profiles().fixedHeight();
    click("profile_fun_spread_btn");
    EXPECT_TRUE(profiles().menuVisible());
    EXPECT_GT(profiles().fixedHeight(), closedHeight);
    click("profile_fun_spread_btn");
    EXPECT_FALSE(profiles().menuVisible());
    EXPECT_EQ(profiles().fixedHeight(), closedHeight);
}

}  // namespace
}  // namespace norvane

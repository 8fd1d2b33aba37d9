/*
 * Checks writing key assignments, macros and defaults to the simulated keyboard, and the marks the
 * page gets when keys are selected. Each test starts from a device synced over the wired link and
 * edits a copy of KeyList, then either writes it with WriteKeys or stores it with SetKeyList and
 * writes the current list. The keyboard's key table is then compared with its earlier contents
 * changed only at the expected positions. Macro tests build the macro list with MacroStore in the
 * device's data folder, where the device reads it back when it numbers or repairs macro keys.
 */
#include "keyboard_device_fixture.h"

#include "device/command_results.h"
#include "editors/macro_store.h"
#include "models/key_marks.h"
#include "models/key_table_image.h"
#include "platform/stored_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace norvane {
namespace {

using test::KeyboardDeviceTest;

// A plain key assignment, used wherever a test needs a code that differs from the defaults.
constexpr KeyCode kKeyA{0x20, 0x00, 0x04};

// Macro key codes keep the type in the first byte and the macro number in the second.
KeyCode macroKey(uint8_t type, uint8_t macro)
{
    return KeyCode{type, macro, 0x00};
}

class KeyboardKeyWritesTest : public KeyboardDeviceTest {
protected:
    void SetUp() override
    {
        KeyboardDeviceTest::SetUp();
        ASSERT_TRUE(openLink(sim::Link::Wired));
        device->SyncOnConnect();
    }

    // Each key position holds three bytes, so position p spans bytes 3p to 3p+2; position 4, for
    // example, is bytes 12, 13 and 14.
    void setKeyCode(std::array<uint8_t, sim::kKeyTableSize>& table, size_t position, KeyCode code)
    {
        table[3 * position] = code.code0;
        table[3 * position + 1] = code.code1;
        table[3 * position + 2] = code.code2;
    }

    // Five macros in the keyboard's macro list, the given ones with one event each.
    void makeFiveMacros(std::initializer_list<size_t> withEvents)
    {
        // The store writes into the same data folder the device reads, so the device sees these
        // five macros, numbered 0 to 4.
        MacroStore store(device->DataFolder());
        for (int macro = 0; macro < 5; ++macro) ASSERT_FALSE(store.addMacro().empty());
        for (size_t macro : withEvents) {
            // Each event's last field, its delay, is set to the macro's own number, so a written
            // record shows which macro it came from.
            store.saveEvents(macro, {MacroEvent{MacroEventType::Key, 0x04, true, static_cast<uint16_t>(macro)}});
        }
    }
};

TEST_F(KeyboardKeyWritesTest, KeysWithoutAPositionAreNeverWritten)
{
    // The expected table starts as the keyboard's current one, so only the bytes of written
    // positions need changing.
    auto expected = keyboardKeyTable();
    std::vector<KeyEntry> keys = device->KeyList();
    keys[0].assignment = kKeyA;                        // Esc, at position 0
    keys[16].assignment = KeyCode{0x20, 0x00, 0x05};   // no position on this keyboard
    keys[18].assignment = KeyCode{0x20, 0x00, 0x06};   // the empty code, no position either

    // Only position 0 changes: keys 16 and 18 have no position, so their edits leave every other
    // byte as it was.
    EXPECT_EQ(device->WriteKeys(0, keys), 1);
    setKeyCode(expected, 0, kKeyA);
    EXPECT_EQ(keyboardKeyTable(), expected);
}

TEST_F(KeyboardKeyWritesTest, MacroKeysCarryTheirIndexInTheMacroImage)
{
    makeFiveMacros({});
    std::vector<KeyEntry> keys = device->KeyList();
    keys[1].assignment = macroKey(0x70, 3);  // the first macro used: index 0
    keys[2].assignment = macroKey(0x70, 7);  // beyond the five macros: back to its default
    keys[3].assignment = macroKey(0x71, 3);  // the same macro: the same index
    keys[4].assignment = macroKey(0x70, 1);
    device->SetKeyList(keys);

    // Macros are listed in order of first use and only if stored: 3 from key 1, 7 dropped, 3 not
    // listed twice, then 1.
    EXPECT_EQ(device->CollectMacroList(), (std::vector<uint8_t>{3, 1}));
    EXPECT_EQ(device->WriteCurrentKeys(0), 1);

    // Keys 1 to 4 (F1 to F4) sit at positions 1 to 4.
    auto expected = keyboardKeyTable();
    // In the written table the second byte of a macro key becomes its index in that list while the
    // type byte stays: macro 3 becomes 0 and macro 1 becomes 1.
    setKeyCode(expected, 1, macroKey(0x70, 0));
    setKeyCode(expected, 2, DefaultKeyCodeTable[2]);
    setKeyCode(expected, 3, macroKey(0x71, 0));
    setKeyCode(expected, 4, macroKey(0x70, 1));
    EXPECT_EQ(keyboardKeyTable(), expected);
}

TEST_F(KeyboardKeyWritesTest, KeyTableOfAnotherOnboardProfileIsRefused)
{
    const auto before = keyboardKeyTable();
    std::vector<KeyEntry> keys = device->KeyList();
    keys[0].assignment = kKeyA;
    // Profile 1 is not the active onboard profile here, so the write is refused with
    // kCommandWrongProfile and the key table stays unchanged.
    EXPECT_EQ(device->WriteKeys(1, keys), kCommandWrongProfile);
    EXPECT_EQ(keyboardKeyTable(), before);
}

TEST_F(KeyboardKeyWritesTest, SecondLayerIsWrittenWithoutMacroRenumbering)
{
    std::vector<KeyEntry> keys = device->KeyList();
    keys[0].assignment = macroKey(0x70, 9);
    keys[16].assignment = kKeyA;
    device->SetSecondLayerKeyList(keys);
    // The second layer keeps macro number 9 as it is, although no such macro is stored, and key 16
    // has no position to write.
    EXPECT_EQ(device->WriteCurrentSecondKeys(0), 1);

    auto expected = keyboardKeyTable();
    setKeyCode(expected, 0, macroKey(0x70, 9));
    EXPECT_EQ(keyboard.withMemory([](sim::KeyboardMemory& memory) { return memory.secondKeyTable; }), expected);
}

TEST_F(KeyboardKeyWritesTest, WriteMacrosSendsTheListedMacrosInListOrder)
{
    makeFiveMacros({1, 3});
    // An empty list returns 0 and leaves the macro image's first byte at 0, so nothing was
    // written.
    EXPECT_EQ(device->WriteMacros({}), 0);
    EXPECT_EQ(keyboard.withMemory([](sim::KeyboardMemory& memory) { return memory.macros[0]; }), 0);

    // Success also returns 0; the image begins with the header bytes 0xAA and 0x55, holds the
    // macro count at byte 4 and, from byte 16, a two-byte little-endian record offset.
    EXPECT_EQ(device->WriteMacros({3, 1}), 0);
    const auto memory = keyboard.withMemory([](sim::KeyboardMemory& memory) { return memory.macros; });
    EXPECT_EQ(memory[0], 0xAA);
    EXPECT_EQ(memory[1], 0x55);
    EXPECT_EQ(memory[4], 2) << "two macros";
    // The first record is macro 3: its one event carries its delay, 3.
    const size_t firstRecord = memory[16] | memory[17] << 8;
    // The first byte of the record is its event count, 1, and the event's delay sits four bytes
    // in.
    EXPECT_EQ(memory[firstRecord], 1);
    EXPECT_EQ(memory[firstRecord + 4], 3);
}

TEST_F(KeyboardKeyWritesTest, RestoreDefaultsNeedsTheDefaultProfile)
{
    std::vector<KeyEntry> keys = device->KeyList();
    keys[0].assignment = kKeyA;
    device->SetKeyList(keys);
    // Saving puts key A into the profile file, so a restore that fails can be seen to keep it
    // there.
    device->SaveProfile();

    // Without the shipped default the user's profile is left as it is.
    const std::string shipped = program.path() + "DefaultData/keyboard.Json";
    // With the shipped default moved away, RestoreDefaults has nothing to copy.
    std::filesystem::rename(shipped, shipped + ".away");
    device->RestoreDefaults();
    EXPECT_EQ(device->KeyList()[0].assignment, kKeyA);
    EXPECT_EQ(readjsonFile(profileFile())["Device"][0]["KeyList"][0]["Assignment"].asUInt(), packKeyCode(kKeyA));

    std::filesystem::rename(shipped + ".away", shipped);
    // With the default back in place, both the key list and the saved file return to the default
    // code for key 0.
    device->RestoreDefaults();
    EXPECT_EQ(device->KeyList()[0].assignment, DefaultKeyCodeTable[0]);
    EXPECT_EQ(readjsonFile(profileFile())["Device"][0]["KeyList"][0]["Assignment"].asUInt(),
              packKeyCode(DefaultKeyCodeTable[0]));
}

TEST_F(KeyboardKeyWritesTest, RepairMacroAssignmentsResetsKeysOfMissingMacros)
{
    makeFiveMacros({});
    std::vector<KeyEntry> keys = device->KeyList();
    // Macro 4 is among the five stored macros and macro 5 is past them whatever the type byte, so
    // only key 2 is reset; the key page is rebuilt once to show it.
    keys[1].assignment = macroKey(0x70, 4);
    keys[2].assignment = macroKey(0x71, 5);
    device->SetKeyList(keys);
    const int rebuildsBefore = page.keyPageRebuilds;

    device->RepairMacroAssignments();
    EXPECT_EQ(device->KeyList()[1].assignment, macroKey(0x70, 4));
    EXPECT_EQ(device->KeyList()[2].assignment, DefaultKeyCodeTable[2]);
    EXPECT_EQ(page.keyPageRebuilds, rebuildsBefore + 1);
}

// A macro list that cannot be read lists no macros, but the keys' macros may all be there: no key
// is reset and the profile file stays as it was. A folder in its place or a file past the size
// bound makes the list unreadable for any user, root included.
TEST_F(KeyboardKeyWritesTest, RepairLeavesMacroKeysAloneWhileTheMacroListCannotBeRead)
{
    makeFiveMacros({});
    std::vector<KeyEntry> keys = device->KeyList();
    keys[1].assignment = macroKey(0x70, 4);
    keys[2].assignment = macroKey(0x71, 0);
    device->SetKeyList(keys);
    device->SaveProfile();
    const auto fileBytes = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::string savedProfile = fileBytes(profileFile());
    const std::string list = device->DataFolder() + "/macro.config";
    // The real list is moved aside so each case can put an unreadable entry at its path.
    std::filesystem::rename(list, list + ".away");

    const std::pair<const char*, std::function<void()>> unreadable[] = {
        {"a folder", [&] { std::filesystem::create_directory(list); }},
        {"too large", [&] {
             std::ofstream(list) << "{}";
             // Growing the file to one byte past kMaxStoredFileSize takes it over the size bound.
             ASSERT_EQ(::truncate(list.c_str(), static_cast<off_t>(kMaxStoredFileSize) + 1), 0);
         }},
    };
    for (const auto& [what, makeUnreadable] : unreadable) {
        SCOPED_TRACE(what);
        makeUnreadable();
        const int rebuildsBefore = page.keyPageRebuilds;
        device->RepairMacroAssignments();
        // Saving after the repair and comparing the bytes shows that the repair changed nothing
        // that would be saved.
        device->SaveProfile();
        EXPECT_EQ(device->KeyList()[1].assignment, macroKey(0x70, 4));
        EXPECT_EQ(device->KeyList()[2].assignment, macroKey(0x71, 0));
        EXPECT_EQ(page.keyPageRebuilds, rebuildsBefore);
        EXPECT_TRUE(fileBytes(profileFile()) == savedProfile) << "the profile file changed";
        // Removing the entry frees the path for the next case, whose create_directory needs it
        // gone.
        std::filesystem::remove(list);
    }
}

TEST_F(KeyboardKeyWritesTest, SelectingKeysMarksTheSelectedAndTheChangedOnes)
{
    std::vector<KeyEntry> keys = device->KeyList();
    keys[5].assignment = kKeyA;
    device->SetKeyList(keys);
    // Marks are kept per button control, so each key number is first turned into its control.
    const size_t button5 = *device->KeyButtonControl(5);
    const size_t button6 = *device->KeyButtonControl(6);

    device->SelectKey(5);
    EXPECT_EQ(page.marks[button5], kMarkedKey);
    ASSERT_FALSE(page.shownAssignments.empty());
    // Selecting a key also shows its assignment on the page.
    EXPECT_EQ(page.shownAssignments.back().second, keys[5]);

    device->SelectKey(6);
    EXPECT_EQ(page.marks[button6], kMarkedKey);
    EXPECT_EQ(page.marks[button5], kMarkedKey) << "a changed key keeps its mark";

    device->SelectKey(5);
    EXPECT_EQ(page.marks[button6], kUnmarkedKey) << "an unchanged key loses it";
    device->SelectKey(6);
    device->SelectKey(6);
    EXPECT_EQ(page.marks[button6], kUnmarkedKey) << "selecting an unchanged marked key again clears it";

    // Beyond the key list only the editor panel is shown.
    const auto marks = page.marks;
    const int panels = page.keyEditorPanelShown;
    // profileKeyCount is one past the last key, so the selection is recorded but no mark changes.
    device->SelectKey(static_cast<int>(profileKeyCount));
    EXPECT_EQ(device->SelectedKey(KeyLayer::First), static_cast<int>(profileKeyCount));
    EXPECT_EQ(page.keyEditorPanelShown, panels + 1);
    EXPECT_EQ(page.marks, marks);
}

TEST_F(KeyboardKeyWritesTest, FnKeyButtonIsEnabledOnTheKeyPageOnly)
{
    // Function page 1 is the key page; on page 2 the Fn key's button is disabled.
    const size_t fn = *device->KeyButtonControl(CMovantisKeyboardDevice::kFnKeyNumber);
    device->ShowFunctionPage(2);
    EXPECT_FALSE(page.enabled[fn]);
    device->ShowFunctionPage(1);
    EXPECT_TRUE(page.enabled[fn]);
}

}  // namespace
}  // namespace norvane

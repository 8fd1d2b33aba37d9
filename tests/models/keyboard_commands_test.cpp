// norvane-ctl's commands run on the simulated keyboard through the tool's own host, as the tool
// runs them while the program does not: what they print, how they end, what reaches the keyboard
// and what the stored files keep. Each run makes a new host, as each start of the tool does; the
// keyboard's memory stays.
#include "device/command_packet.h"
#include "device/macro_image.h"
#include "editors/macro_store.h"
#include "model_fakes.h"
#include "models/default_key_code_table.h"
#include "models/keyboard_commands/command_runner.h"
#include "models/keyboard_commands/direct_keyboard_host.h"
#include "profiles/json_file.h"
#include "profiles/profile_list_file.h"
#include "sim/simulated_keyboard.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace norvane::commands {
namespace {

using test::TemporaryFolder;

// Key numbers into DefaultKeyCodeTable and the profile's KeyList. The name test also shows
// findKeyNumber("caps lock") giving 63.
constexpr size_t kCapsLock = 63;
constexpr size_t kF1 = 1;

// English texts of the names the tests use; mode 1's name is a language key, "Static" is not.
constexpr const char* kLanguageFile = R"(<?xml version="1.0" encoding="utf-8"?>
<Language name="English">
  <Text key="keyboard_key_LCtrl">Left Ctrl</Text>
  <Text key="keyboard_key_Caplk">Caps Lock</Text>
  <Text key="keyboard_key_A">A</Text>
  <Text key="keyboard_key_C">C</Text>
  <Text key="keyboard_key_F1">F1</Text>
  <Text key="keyboard_key_Volume Up">Volume up</Text>
  <Text key="media_vol_add">Volume up</Text>
  <Text key="light_mode_name_1">Rainbow wave</Text>
</Language>
)";

// Builds a program folder holding the default profile, the language file and a light-mode file,
// then plugs the simulated keyboard in by cable. data receives what the commands store, and files
// receives files handed to the commands.
class KeyboardCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string defaults = program.path() + "DefaultData/";
        std::filesystem::create_directories(defaults);
        std::filesystem::create_directories(program.path() + "skin");
        std::filesystem::copy_file(std::string(NORVANE_DEFAULT_DATA_DIR) + "/keyboard.Json", defaults + "keyboard.Json");
        std::ofstream(program.path() + "skin/lan_en.xml") << kLanguageFile;
        Json::Value modes(Json::arrayValue);
        // Four modes, two of them visible. Of the visible ones, mode 1 takes its name from the
        // language file, while "Static" stands as written, with code 6.
        const std::tuple<const char*, bool, int> entries[] = {
            {"light_mode_name_0", false, 0}, {"light_mode_name_1", true, 1}, {"Static", true, 6}, {"light_mode_name_3", false, 3}};
        for (const auto& [name, visible, code] : entries) {
            Json::Value entry;
            entry["LightName"] = name;
            entry["visible"] = visible ? 1 : 0;
            entry["value"] = code;
            modes.append(entry);
        }
        Json::Value lightFile;
        // DefaultLightName becomes an array whose first element is the whole mode list.
        lightFile["DefaultLightName"].append(modes);
        writejsonFile(defaults + "default_light.json", lightFile);
        // The keyboard is plugged in only after the files exist, so every run finds both.
        keyboard.plug(sim::Link::Wired);
    }

    // Parses as the tool does and runs the command on a new DirectKeyboardHost over the same
    // keyboard. Only the stored files and the keyboard's memory carry over from one run to the
    // next.
    CommandOutput run(const std::vector<std::string>& arguments)
    {
        KeyboardCommand command;
        std::string error;
        EXPECT_TRUE(parseCommandLine(arguments, command, error)) << error;
        DirectKeyboardHost host(keyboard, DeviceFolders{data.path(), program.path()});
        return runKeyboardCommand(command, host);
    }

    std::string keyboardFolder() const { return data.path() + "keyboard/"; }

    // The code the keyboard performs for a key: at the position that holds the key's factory code.
    KeyCode performedCode(size_t keyNumber)
    {
        // Each position holds three bytes. If no factory triple matches, the test fails and the
        // lookup returns an empty code.
        return keyboard.withMemory([&](const sim::KeyboardMemory& memory) {
            const KeyCode factory = DefaultKeyCodeTable[keyNumber];
            for (size_t position = 0; position < sim::kKeyCount; ++position) {
                const uint8_t* bytes = &memory.factoryKeyTable[position * 3];
                if (KeyCode{bytes[0], bytes[1], bytes[2]} == factory) {
                    const uint8_t* performed = &memory.keyTable[position * 3];
                    return KeyCode{performed[0], performed[1], performed[2]};
                }
            }
            ADD_FAILURE() << "no position for key " << keyNumber;
            return KeyCode{};
        });
    }

    // Counts the requests sent to the keyboard whose fourth byte is the command code, over the
    // trace since the last clearTrace.
    size_t requests(CommandCode code) const
    {
        const std::vector<sim::TraceEntry> trace = keyboard.trace();
        return static_cast<size_t>(std::count_if(trace.begin(), trace.end(), [&](const sim::TraceEntry& entry) {
            return entry.direction == sim::Direction::ToKeyboard && entry.bytes[3] == static_cast<uint8_t>(code);
        }));
    }

    // A macro file of that many key events, added to the list under the file's name.
    void addMacro(const std::string& name, size_t events)
    {
        Json::Value file;
        file["Events"] = Json::Value(Json::arrayValue);
        for (size_t index = 0; index < events; ++index) {
            file["Events"].append(macroEventToJson({MacroEventType::Key, 0x04, index % 2 == 0, 10}));
        }
        const std::string path = files.path() + name + ".mac";
        writejsonFile(path, file);
        ASSERT_EQ(run({"macros", "import", path}).status, kExitOk);
    }

    // A profile file, as the program exports one, whose Caps Lock performs the code.
    std::string profileFile(const std::string& name, const KeyCode& capsLock)
    {
        Json::Value profile = readjsonFile(program.path() + "DefaultData/keyboard.Json");
        profile["profilename"] = "exported";
        profile["profileUUID"] = "2020_01_01_00_00_00_000";
        profile["Device"][0]["KeyList"][static_cast<Json::ArrayIndex>(kCapsLock)]["Assignment"] = packKeyCode(capsLock);
        const std::string path = files.path() + name + ".Json";
        writejsonFile(path, profile);
        return path;
    }

    TemporaryFolder data;
    TemporaryFolder program;
    TemporaryFolder files;
    sim::SimulatedKeyboard keyboard;
};

// Each function is set on Caps Lock, must reach the keyboard's table, and must be read back from
// the profile file by keys in a fresh run. "default" restores the factory code.
TEST_F(KeyboardCommandsTest, KeysSetReachesTheKeyboardAndTheProfileAndKeysShowsIt)
{
    addMacro("Fire", 4);
    struct Case {
        const char* function;
        KeyCode code;
        const char* shown;
    };
    const Case cases[] = {
        {"LeftCtrl", {0x20, 0x01, 0x00}, "Left Ctrl"},
        {"volume UP", {0x30, 0xE9, 0x00}, "Volume up"},
        {"Left Ctrl+C", {0x20, 0x01, 0x06}, "Left Ctrl+C"},
        {"macro:fire", {0x70, 0x00, 0x00}, "macro:Fire"},
        {"default", {0x20, 0x00, 0x39}, "Caps Lock"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.function);
        const CommandOutput set = run({"keys", "set", "CapsLock", test.function});
        EXPECT_EQ(set.status, kExitOk) << set.err;
        EXPECT_EQ(set.out, std::string("CapsLock: ") + test.shown + "\n");
        EXPECT_EQ(performedCode(kCapsLock), test.code);
        // A new run reads the keys from the profile file.
        const CommandOutput keys = run({"keys"});
        // keys pads the name to a column. It adds the factory function only when the code differs
        // from DefaultKeyCodeTable.
        const std::string line = std::string("\nCapsLock      ") + test.shown +
                                 (test.code == DefaultKeyCodeTable[kCapsLock] ? "\n" : "  (factory: Caps Lock)\n");
        EXPECT_NE(keys.out.find(line), std::string::npos) << keys.out;
    }
    EXPECT_EQ(requests(CommandCode::WriteMacroImage), 1u) << "the macro went to the keyboard with the key that uses it";

    // After "default", the JSON shows Caps Lock as number 63, with its factory text and changed
    // false.
    const CommandOutput json = run({"--json", "keys"});
    Json::Value keys;
    ASSERT_TRUE(Json::Reader().parse(json.out, keys)) << json.out;
    const auto capsLock = std::find_if(keys.begin(), keys.end(), [](const Json::Value& key) { return key["key"] == "CapsLock"; });
    ASSERT_NE(capsLock, keys.end());
    EXPECT_EQ((*capsLock)["number"], 63);
    EXPECT_EQ((*capsLock)["function"], "Caps Lock");
    EXPECT_EQ((*capsLock)["changed"], false);
}

TEST_F(KeyboardCommandsTest, KeysResetGivesOneKeyOrEveryKeyItsFactoryFunction)
{
    ASSERT_EQ(run({"keys", "set", "CapsLock", "A"}).status, kExitOk);
    ASSERT_EQ(run({"keys", "set", "F1", "Volume up"}).status, kExitOk);

    // Resetting one key, given by a lowercase name, leaves F1's Volume up code in place.
    EXPECT_EQ(run({"keys", "reset", "capslock"}).out, "CapsLock: Caps Lock\n");
    EXPECT_EQ(performedCode(kCapsLock), DefaultKeyCodeTable[kCapsLock]);
    EXPECT_EQ(performedCode(kF1), (KeyCode{0x30, 0xE9, 0x00}));

    // A reset with no key restores every key, so keys then shows no factory note at all.
    EXPECT_EQ(run({"keys", "reset"}).out, "every key has its factory function again\n");
    EXPECT_EQ(performedCode(kF1), DefaultKeyCodeTable[kF1]);
    EXPECT_EQ(run({"keys"}).out.find("factory:"), std::string::npos);
}

// A name that names nothing ends with status 2 and one line that offers the closest names; nothing
// reaches the keyboard.
TEST_F(KeyboardCommandsTest, BadNamesEndWithStatusTwoAndTheClosestNames)
{
    // A macro is stored first so the macro suggestions have a name to offer. The trace is then
    // cleared so only the refused runs are counted.
    addMacro("Fire", 4);
    keyboard.clearTrace();
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"keys", "set", "Capslok", "A"}, "unknown key \"Capslok\" (closest: CapsLock, "},
        {{"keys", "reset", "Escape"}, "unknown key \"Escape\" (closest: Esc, "},
        {{"keys", "set", "CapsLock", "Volum up"}, "unknown function \"Volum up\" (closest: Volume up, "},
        {{"keys", "set", "CapsLock", "macro:Fier"}, "unknown macro \"macro:Fier\" (closest: macro:Fire)"},
        {{"profiles", "select", "Profil1"}, "unknown profile \"Profil1\" (closest: Profile1)"},
        {{"light", "Rainbow"}, "unknown light mode \"Rainbow\" (closest: Rainbow wave, Static)"},
        // Modes the lighting page does not show are not chosen either.
        {{"light", "light_mode_name_3"}, "unknown light mode \"light_mode_name_3\" (closest: "},
        {{"macros", "export", "Fier", "/tmp/x.mac"}, "unknown macro \"Fier\" (closest: Fire)"},
    };
    // Each run must end with kExitUsage and an empty stdout. stderr must begin with the tool's
    // prefix and the message and hold exactly one line.
    for (const auto& [arguments, message] : cases) {
        const CommandOutput output = run(arguments);
        EXPECT_EQ(output.status, kExitUsage) << message;
        EXPECT_EQ(output.err.rfind("norvane-ctl: " + message, 0), 0u) << output.err;
        EXPECT_EQ(std::count(output.err.begin(), output.err.end(), '\n'), 1) << output.err;
        EXPECT_TRUE(output.out.empty());
    }
    // None of the refused runs wrote the key table or the settings block.
    EXPECT_EQ(requests(CommandCode::WriteKeyTable) + requests(CommandCode::WriteSettingsBlock), 0u);
}

// apply adds the file to the profiles and switches to it as the window does: the settings, then
// the macros, then the keys; macros that do not fit stop before the keys, with the number of events
// to remove. profiles select switches back.
TEST_F(KeyboardCommandsTest, ApplySwitchesToTheFileAndStopsBeforeTheKeysWhenItsMacrosDoNotFit)
{
    const CommandOutput applied = run({"apply", profileFile("Work", {0x20, 0x00, 0x04})});
    EXPECT_EQ(applied.status, kExitOk) << applied.err;
    EXPECT_EQ(applied.out, "profile Work selected\n");
    EXPECT_EQ(performedCode(kCapsLock), (KeyCode{0x20, 0x00, 0x04}));

    // 1100 events is more than the keyboard's macro memory takes. Long is the only macro, so the
    // profile's code 0x70 0x00 0x00 uses it.
    addMacro("Long", 1100);
    keyboard.clearTrace();
    const CommandOutput tooLong = run({"apply", profileFile("Long", {0x70, 0x00, 0x00})});
    EXPECT_EQ(tooLong.status, kExitFailure);
    MacroStore macros(keyboardFolder());
    macros.loadList();
    const size_t capacity = keyboard.withMemory([](const sim::KeyboardMemory& memory) { return memory.macros.size(); });
    // The excess is the size of macro 0's image minus the memory's size. The message asks for
    // excess / 4 + 1 events: an excess of 10 bytes asks for 3.
    const size_t excess = macroImageSize({macroImageEvents(macros.loadEvents(0))}) - capacity;
    EXPECT_EQ(tooLong.err, "norvane-ctl: the macros the keys use do not fit in the keyboard's memory: remove " +
                               std::to_string(excess / 4 + 1) + " macro events; the keys were not written\n");
    // Settings were written before the run stopped, but no key table or macro image followed. Caps
    // Lock keeps Work's code.
    EXPECT_EQ(requests(CommandCode::WriteKeyTable), 0u);
    EXPECT_EQ(requests(CommandCode::WriteMacroImage), 0u);
    EXPECT_GT(requests(CommandCode::WriteSettingsBlock), 0u);
    EXPECT_EQ(performedCode(kCapsLock), (KeyCode{0x20, 0x00, 0x04}));
    // The failed apply still added Long to the list and left it selected.
    EXPECT_EQ(run({"profiles"}).out, "  Profile1\n  Work\n* Long\n");

    // Selecting by a lowercase name switches back and restores the default Caps Lock. The JSON
    // lists all three profiles.
    const CommandOutput back = run({"profiles", "select", "profile1"});
    EXPECT_EQ(back.out, "profile Profile1 selected\n");
    EXPECT_EQ(performedCode(kCapsLock), DefaultKeyCodeTable[kCapsLock]);
    Json::Value listed;
    ASSERT_TRUE(Json::Reader().parse(run({"profiles", "--json"}).out, listed));
    EXPECT_EQ(listed["selected"], "Profile1");
    EXPECT_EQ(listed["profiles"].size(), 3u);

    // A file that is not a profile fails, and no fourth entry appears in ProfileList.ini.
    const CommandOutput notAProfile = run({"apply", program.path() + "skin/lan_en.xml"});
    EXPECT_EQ(notAProfile.status, kExitFailure);
    EXPECT_NE(notAProfile.err.find("is not a profile file"), std::string::npos);
    EXPECT_EQ(readProfileListTree(readjsonFile(keyboardFolder() + "ProfileList.ini")).entries.size(), 3u);
}

// light writes the mode's code and the choices into the settings block of the keyboard's profile 0;
// what is not given stays.
TEST_F(KeyboardCommandsTest, LightChangesTheSettingsBlockOfTheKeyboard)
{
    // Only visible modes are listed. A name that is a language key shows its text.
    EXPECT_EQ(run({"light", "list"}).out, "Rainbow wave\nStatic\n");
    const auto block = [&] {
        return keyboard.withMemory([](const sim::KeyboardMemory& memory) {
            return std::vector<uint8_t>(memory.settings.begin(), memory.settings.begin() + 9);
        });
    };
    // The choices land in the block as the comment below orders them: speed 1 is stored as 3, and
    // left as 1.
    const CommandOutput rainbow = run({"light", "rainbow wave", "--brightness", "3", "--speed", "1", "--colour", "102030", "--direction", "left"});
    EXPECT_EQ(rainbow.status, kExitOk) << rainbow.err;
    EXPECT_EQ(rainbow.out, "light: Rainbow wave, brightness 3, speed 1, colour 102030, direction left\n");
    // Active profile, mode code, brightness, speed (counted down from 4), direction, multicolour, colour.
    EXPECT_EQ(block(), (std::vector<uint8_t>{0, 1, 3, 3, 1, 0, 0x10, 0x20, 0x30}));

    // Only the mode and speed change: code 6, and speed 4 counted down to 0. Brightness, direction
    // and colour stay from the previous run.
    EXPECT_EQ(run({"light", "Static", "--speed=4"}).status, kExitOk);
    EXPECT_EQ(block(), (std::vector<uint8_t>{0, 6, 3, 0, 1, 0, 0x10, 0x20, 0x30}));
    // light with no options reports the stored choices unchanged.
    EXPECT_EQ(run({"light", "Static"}).out, "light: Static, brightness 3, speed 4, colour 102030, direction left\n");

    // JSON numbers the visible modes from 1 and gives each mode's code, so Static is number 2 with
    // code 6.
    Json::Value modes;
    ASSERT_TRUE(Json::Reader().parse(run({"light", "list", "--json"}).out, modes));
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[1]["name"], "Static");
    EXPECT_EQ(modes[1]["number"], 2);
    EXPECT_EQ(modes[1]["code"], 6);
}

TEST_F(KeyboardCommandsTest, MacrosAreImportedListedAndExportedAsTheirFiles)
{
    addMacro("Fire", 2);
    // A second import under the same name is stored as Fire_1.
    addMacro("Fire", 2);
    EXPECT_EQ(run({"macros", "list"}).out, "Fire\nFire_1\n");
    const std::string exported = files.path() + "out.mac";
    // Export accepts a lowercase name and writes the stored file's JSON unchanged.
    EXPECT_EQ(run({"macros", "export", "fire_1", exported}).out, "macro Fire_1 written to " + exported + "\n");
    MacroStore macros(keyboardFolder());
    macros.loadList();
    // Compared with the second list entry's file in the keyboard folder, which is named by its id.
    EXPECT_EQ(readjsonFile(exported), readjsonFile(keyboardFolder() + macros.entries()[1].id + ".mac"));

    // A profile file fails import and an unwritable destination fails export. Neither run changes
    // the macro list.
    const CommandOutput notAMacro = run({"macros", "import", program.path() + "DefaultData/keyboard.Json"});
    EXPECT_EQ(notAMacro.status, kExitFailure);
    EXPECT_NE(notAMacro.err.find("is not a macro file"), std::string::npos);
    EXPECT_EQ(run({"macros", "export", "Fire", "/nonexistent/folder/x.mac"}).status, kExitFailure);
    // "macros" on its own lists the same as macros list.
    EXPECT_EQ(run({"macros"}).out, "Fire\nFire_1\n");
}

TEST_F(KeyboardCommandsTest, TraceShowsEachExchangeOfTheCommand)
{
    keyboard.clearTrace();
    const CommandOutput traced = run({"trace", "keys", "set", "F1", "A"});
    EXPECT_EQ(traced.out, "F1: A\n");
    // Every request and reply with its two hex lines, and nothing else.
    std::vector<std::string> lines;
    // Splits stderr at each newline, dropping any text after the last one.
    for (size_t start = 0, end; (end = traced.err.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(traced.err.substr(start, end - start));
    }
    ASSERT_EQ(lines.size() % 3, 0u) << traced.err;
    size_t sent = 0;
    for (size_t index = 0; index < lines.size(); index += 3) {
        // The checks treat "命令" as the label for a request, which is counted as sent, and "返回" as
        // the label for a reply.
        EXPECT_TRUE(lines[index] == "命令" || lines[index] == "返回") << lines[index];
        // The first hex line must be 32 * 3 + 3 * 2 + 4 - 1 = 105 characters. The second hex line
        // is not checked.
        EXPECT_EQ(lines[index + 1].size(), 32u * 3 + 3 * 2 + 4 - 1);
        if (lines[index] == "命令") ++sent;
    }
    const std::vector<sim::TraceEntry> trace = keyboard.trace();
    // The requests shown must equal those the keyboard saw sent to it.
    EXPECT_EQ(sent, static_cast<size_t>(std::count_if(trace.begin(), trace.end(), [](const sim::TraceEntry& entry) {
                  return entry.direction == sim::Direction::ToKeyboard;
              })));
    EXPECT_GT(requests(CommandCode::WriteKeyTable), 0u);
}

// With the cable unplugged, keys fails with the not-found message. profiles and light list still
// answer from the stored files, with Profile1 as the only, selected, profile.
TEST_F(KeyboardCommandsTest, WithoutAKeyboardOnlyTheStoredFilesAnswer)
{
    keyboard.unplug(sim::Link::Wired);
    const CommandOutput keys = run({"keys"});
    EXPECT_EQ(keys.status, kExitFailure);
    EXPECT_EQ(keys.err, "norvane-ctl: no Norvane RT-C350 keyboard found, neither by cable nor through its receiver\n");
    EXPECT_EQ(run({"profiles"}).out, "* Profile1\n");
    EXPECT_EQ(run({"light", "list"}).status, kExitOk);
}

}  // namespace
}  // namespace norvane::commands

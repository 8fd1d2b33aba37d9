// The pieces of norvane-ctl's commands that need no keyboard: the command line and its way back
// into arguments, the request the tool hands the program, the language file reader, and the key
// and function names with their suggestions.
#include "models/default_key_code_table.h"
#include "models/keyboard_commands/closest_names.h"
#include "models/keyboard_commands/command_line.h"
#include "models/keyboard_commands/ctl_request.h"
#include "models/keyboard_commands/key_function_names.h"
#include "models/keyboard_commands/key_names.h"
#include "models/keyboard_commands/language_texts.h"

#include <gtest/gtest.h>

#include <set>

namespace norvane::commands {
namespace {

// Parses the arguments and records a test failure, with the parser's own message, when they are
// refused. The command is returned either way, so a refused line yields whatever the parser left
// in it.
KeyboardCommand parsed(std::vector<std::string> arguments)
{
    KeyboardCommand command;
    std::string error;
    EXPECT_TRUE(parseCommandLine(arguments, command, error)) << error;
    return command;
}

// Each case must parse to the expected kind and operands. commandArguments must then turn the
// result back into arguments that parse to the same kind, operands, simulation, JSON flag and
// trace flag.
TEST(KeyboardCommandLineTest, CommandsParseAndComeBackAsTheSameArguments)
{
    struct Case {
        std::vector<std::string> arguments;
        CommandKind kind;
        std::vector<std::string> operands;
    };
    // "--" ends the options, so "--odd name" is an operand. Global options may stand before the
    // command, and --json may also follow it. "profiles list" parses as Profiles and a bare
    // "macros" as MacrosList. sim event keeps its number out of operands, so its operands are
    // empty.
    const Case cases[] = {
        {{"keys", "set", "CapsLock", "LeftCtrl"}, CommandKind::KeysSet, {"CapsLock", "LeftCtrl"}},
        // A lone dash and names beginning with one are names, not options.
        {{"keys", "set", "Minus", "-"}, CommandKind::KeysSet, {"Minus", "-"}},
        {{"keys", "reset"}, CommandKind::KeysReset, {}},
        {{"--json", "keys"}, CommandKind::Keys, {}},
        {{"profiles", "select", "--", "--odd name"}, CommandKind::ProfilesSelect, {"--odd name"}},
        {{"profiles", "list"}, CommandKind::Profiles, {}},
        {{"apply", "/tmp/Game.Json"}, CommandKind::Apply, {"/tmp/Game.Json"}},
        {{"macros"}, CommandKind::MacrosList, {}},
        {{"macros", "export", "Fire", "/tmp/fire.mac"}, CommandKind::MacrosExport, {"Fire", "/tmp/fire.mac"}},
        {{"--simulate=receiver", "trace", "info", "--json"}, CommandKind::Info, {}},
        {{"light", "list"}, CommandKind::LightList, {}},
        {{"sim", "event", "0x0402"}, CommandKind::SimulatedEvent, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments.front());
        const KeyboardCommand command = parsed(test.arguments);
        EXPECT_EQ(command.kind, test.kind);
        EXPECT_EQ(command.operands, test.operands);
        const KeyboardCommand again = parsed(commandArguments(command));
        EXPECT_EQ(again.kind, command.kind);
        EXPECT_EQ(again.operands, command.operands);
        EXPECT_EQ(again.simulation, command.simulation);
        EXPECT_EQ(again.json, command.json);
        EXPECT_EQ(again.trace, command.trace);
    }
    // The number of a sim command lands in value rather than in operands. sim profile's 3 must
    // also survive the trip back through commandArguments.
    EXPECT_EQ(parsed({"sim", "event", "0x0402"}).value, 0x0402u);
    EXPECT_EQ(parsed(commandArguments(parsed({"sim", "profile", "3"}))).value, 3u);
    // --simulate comes before trace and --json comes after info: both flags are taken from either
    // side of the command.
    const KeyboardCommand traced = parsed({"--simulate=receiver", "trace", "info", "--json"});
    EXPECT_TRUE(traced.trace && traced.json);
    EXPECT_EQ(traced.simulation, Simulation::Receiver);
}

// Light options may be two arguments or joined with '='. Hex digits of either case become three
// colour bytes: #A0b1C2 gives 0xA0, 0xB1, 0xC2. Direction left is stored as 1 and right as 0, as
// the two checks below show.
TEST(KeyboardCommandLineTest, LightChoicesAreCheckedAndKept)
{
    const KeyboardCommand command = parsed({"light", "Rainbow wave", "--brightness", "3", "--speed=0", "--colour=#A0b1C2", "--direction", "left"});
    ASSERT_EQ(command.kind, CommandKind::Light);
    // Compares field by field, because the test needs no equality operator on LightChoice.
    const auto sameChoice = [](const LightChoice& a, const LightChoice& b) {
        return a.mode == b.mode && a.brightness == b.brightness && a.speed == b.speed && a.colour == b.colour && a.direction == b.direction;
    };
    EXPECT_TRUE(sameChoice(command.light, LightChoice{"Rainbow wave", 3, 0, std::array<uint8_t, 3>{0xA0, 0xB1, 0xC2}, 1}));
    EXPECT_TRUE(sameChoice(parsed(commandArguments(command)).light, command.light));
    EXPECT_EQ(parsed({"light", "x", "--direction=right"}).light.direction, 0);
}

// Each line must be refused with an error that begins with the given reason. The bounds show in
// the cases: brightness 0 to 4, onboard profile 0 to 3, and an event code of 16 bits, so 0x10000
// is one past.
TEST(KeyboardCommandLineTest, CommandLinesThatMeanNothingAreRefusedWithTheReason)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "no command given"},
        {{"trace"}, "trace needs a command"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"keys", "set", "CapsLock"}, "keys set needs a key and a function"},
        {{"keys", "reset", "A", "B"}, "keys reset takes one key at most"},
        {{"profiles", "select"}, "profiles select needs the name of one profile"},
        {{"--json", "apply", "x.Json"}, "--json is for info, keys, profiles and light list"},
        {{"light", "x", "--brightness", "5"}, "--brightness takes a number from 0 to 4"},
        {{"light", "x", "--colour", "12345"}, "--colour takes six hex digits, RRGGBB"},
        {{"light", "x", "--direction", "up"}, "--direction takes left or right"},
        {{"light", "x", "--speed"}, "--speed needs a value"},
        {{"macros", "list", "--speed", "1"}, "--brightness, --speed, --colour and --direction are for light MODE"},
        {{"--simulate=usb", "list"}, "unknown simulation \"usb\" (wired, receiver or both)"},
        {{"keys", "--verbose"}, "unknown option --verbose"},
        {{"sim", "plug", "usb"}, "sim plug and unplug need wired or receiver"},
        {{"sim", "profile", "4"}, "sim profile needs an onboard profile 0 to 3"},
        {{"sim", "event", "0x10000"}, "sim event needs a 16-bit event code such as 0x0401"},
        {{"sim", "press"}, "sim needs plug, unplug, profile, event or light"},
    };
    for (const auto& [arguments, reason] : cases) {
        KeyboardCommand command;
        std::string error;
        EXPECT_FALSE(parseCommandLine(arguments, command, error)) << reason;
        // rfind with position 0 only matches at the start, so this checks that the reason is a
        // prefix and lets the message go on after it.
        EXPECT_EQ(error.rfind(reason, 0), 0u) << error;
    }
}

// --help after a subcommand gives the top-level command as the topic: "keys set --help" names
// keys. A lone -h becomes a Help command. The usage text for keys lists key names, CapsLock among
// them between spaces.
TEST(KeyboardCommandLineTest, HelpNamesItsCommandAndFilesBecomeAbsolute)
{
    EXPECT_EQ(parsed({"keys", "set", "--help"}).helpTopic, "keys");
    EXPECT_EQ(parsed({"-h"}).kind, CommandKind::Help);
    EXPECT_NE(usageText("keys").find(" CapsLock "), std::string::npos);

    // Only path operands are resolved against the folder: the macro name Fire stays as it is. ".."
    // is folded away, so /home/user/profiles joined with ../Game.Json gives /home/user/Game.Json.
    KeyboardCommand exportCommand = parsed({"macros", "export", "Fire", "out/fire.mac"});
    makePathsAbsolute(exportCommand, "/home/user");
    EXPECT_EQ(exportCommand.operands, (std::vector<std::string>{"Fire", "/home/user/out/fire.mac"}));
    KeyboardCommand apply = parsed({"apply", "../Game.Json"});
    makePathsAbsolute(apply, "/home/user/profiles");
    EXPECT_EQ(apply.operands.front(), "/home/user/Game.Json");
}

TEST(CtlRequestTest, RequestsComeThroughWholeAndBrokenOnesAreRefused)
{
    // A request made of a reply title and arguments, including "--" and a name with a space, must
    // encode to a non-empty payload that decodes to an equal request.
    const CtlRequest request{ctlReplyTitle(4242), {"--simulate=both", "keys", "set", "--", "CapsLock", "Volume up"}};
    const std::vector<uint8_t> payload = encodeCtlRequest(request);
    ASSERT_FALSE(payload.empty());
    EXPECT_EQ(decodeCtlRequest(payload), request);

    // The hand-built payloads take the form the cases imply: a version field, a title, then the
    // arguments. Every field ends with a NUL. An explicit length keeps the embedded NULs that a
    // plain literal would cut at.
    const auto bytes = [](std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); };
    std::vector<uint8_t> tooMany = bytes(std::string("norvane-ctl 1\0norvane-ctl-1\0", 28));
    // The loop runs kMaxArguments + 1 times, adding one-letter arguments, one past the limit.
    for (size_t index = 0; index <= kMaxArguments; ++index) tooMany.insert(tooMany.end(), {'a', 0});
    std::vector<uint8_t> tooLong = bytes(std::string("norvane-ctl 1\0norvane-ctl-1\0", 28));
    // A single argument of kMaxArgumentBytes + 1 bytes, one past the limit, followed by its
    // closing NUL.
    tooLong.insert(tooLong.end(), kMaxArgumentBytes + 1, 'a');
    tooLong.push_back(0);
    const std::pair<std::vector<uint8_t>, const char*> broken[] = {
        {{}, "empty"},
        {bytes(std::string("norvane-ctl 1\0norvane-ctl-1\0keys", 32)), "no NUL at the end"},
        {bytes(std::string("norvane-ctl 2\0norvane-ctl-1\0keys\0", 33)), "another version"},
        {bytes(std::string("norvane-ctl 1\0norvane-ctl-\0keys\0", 32)), "a title without a process id"},
        {bytes(std::string("norvane-ctl 1\0../socket-1\0keys\0", 31)), "a title of another form"},
        {bytes(std::string("norvane-ctl 1\0", 14)), "no title"},
        {tooMany, "too many arguments"},
        {tooLong, "an argument too long"},
    };
    // Every broken payload must fail to decode, from an empty one to one with a wrong version, a
    // bad title or too much content.
    for (const auto& [payloadBytes, what] : broken) EXPECT_FALSE(decodeCtlRequest(payloadBytes)) << what;
    // A title that does not end in a process id cannot be encoded, and encodeCtlRequest reports
    // that with an empty payload.
    EXPECT_TRUE(encodeCtlRequest({"norvane-ctl-x", {"keys"}}).empty());
}

TEST(LanguageTextsTest, ReadsTextsAsTheWindowsShowThem)
{
    // The parser must skip the declaration and comments, and decode named and numeric entities,
    // including &#10; and &#x2060;. It trims surrounding whitespace and accepts single quotes,
    // extra attributes and self-closing elements. A repeated key takes its later text, which
    // leaves five keys.
    const LanguageTexts texts = LanguageTexts::parse(R"(<?xml version="1.0" encoding="utf-8"?>
<!-- <Text key="commented">no</Text> -->
<Language name="English">
  <Text key="keyboard_key_&lt;">,</Text>
  <Text key="plain">  Caps Lock
  </Text>
  <Text key='quoted' other="x">Tom &amp; &quot;Jerry&apos;s&quot;&#10;line&#x2060;</Text>
  <Text key="empty"/>
  <Text key="twice">first</Text>
  <Text key="twice">second</Text>
</Language>)");
    EXPECT_EQ(texts.size(), 5u);
    EXPECT_EQ(*texts.find("keyboard_key_<"), ",");
    EXPECT_EQ(*texts.find("plain"), "Caps Lock");
    EXPECT_EQ(*texts.find("quoted"), "Tom & \"Jerry's\"\nline\u2060");
    EXPECT_EQ(*texts.find("empty"), "");
    EXPECT_EQ(*texts.find("twice"), "second");
    EXPECT_EQ(texts.find("commented"), nullptr);
}

TEST(LanguageTextsTest, MalformedFilesGiveNoTexts)
{
    // Each document has one fault: an unclosed comment, Text outside Language, an unknown entity,
    // a reference to NUL or to a surrogate, an unclosed element, nested markup, no key attribute,
    // or an unterminated attribute. Any one of them yields no texts at all, not the part read
    // before the fault.
    const char* const broken[] = {
        "<Language><!-- open <Text key=\"a\">x</Text></Language>",
        "<Text key=\"a\">outside</Text>",
        "<Language><Text key=\"a\">x &nbsp; y</Text></Language>",
        "<Language><Text key=\"a\">&#0;</Text></Language>",
        "<Language><Text key=\"a\">&#xD800;</Text></Language>",
        "<Language><Text key=\"a\">unclosed</Language>",
        "<Language><Text key=\"a\"><b>bold</b></Text></Language>",
        "<Language><Text name=\"a\">no key</Text></Language>",
        "<Language><Text key=\"a>x</Text></Language>",
    };
    for (const char* document : broken) EXPECT_EQ(LanguageTexts::parse(document).size(), 0u) << document;
    // An unreadable file gives an empty set of texts rather than an error.
    EXPECT_EQ(LanguageTexts::fromFile("/nonexistent/lan_en.xml").size(), 0u);
}

TEST(ClosestNamesTest, SuggestsByEditDistanceAndBeginning)
{
    const std::vector<std::string> keys = {"Esc", "CapsLock", "ScrollLock", "Backspace", "Pause"};
    // Case is ignored: "capslok" is one edit from CapsLock. The count caps how many names come
    // back.
    EXPECT_EQ(closestNames("capslok", keys, 1), std::vector<std::string>{"CapsLock"});
    // A name's beginning finds it before shorter names that are fewer edits away.
    EXPECT_EQ(closestNames("Back", keys, 2), (std::vector<std::string>{"Backspace", "Esc"}));
    // unknownNameMessage offers three closest names, or "there is none" for an empty list. quoted
    // shows a newline as '?', and sameName treats Left_Ctrl and "left ctrl" as one name.
    EXPECT_EQ(unknownNameMessage("key", "Capslok", keys), "unknown key \"Capslok\" (closest: CapsLock, Pause, Esc)");
    EXPECT_EQ(unknownNameMessage("macro", "Fire", {}), "unknown macro \"Fire\" (there is none)");
    EXPECT_EQ(quoted("two\nlines"), "\"two?lines\"");
    EXPECT_TRUE(sameName("Left_Ctrl", "left ctrl"));
}

// What keys shows of a function can be given back to keys set, whatever texts the language file
// has: the repository's English file, or none at all (names from the catalogue's keys).
TEST(KeyFunctionNamesTest, EveryNameFindsAFunctionThatReadsBackAsTheSameFunction)
{
    // Runs once with the repository's English texts and once with empty texts, where names come
    // from the catalogue's keys.
    for (const LanguageTexts& texts : {LanguageTexts::fromFile(NORVANE_SOURCE_DIR "/skin/lan_en.xml"), LanguageTexts()}) {
        const KeyFunctionNames functions(texts);
        // More than 150 names means the catalogue did not come up nearly empty.
        ASSERT_GT(functions.names().size(), 150u);
        for (const std::string& name : functions.names()) {
            const std::optional<KeyCode> code = functions.find(name);
            ASSERT_TRUE(code) << name;
            // describe's text for the code must find that same code again, so every name that keys
            // shows is accepted by keys set. No macros are passed.
            EXPECT_EQ(functions.find(functions.describe(*code, {})), code) << name << " reads " << functions.describe(*code, {});
        }
    }
}

TEST(KeyFunctionNamesTest, ModifiersJoinKeysAndMacrosReadByName)
{
    const LanguageTexts texts = LanguageTexts::parse(R"(<Language>
  <Text key="keyboard_key_LCtrl">Left Ctrl</Text><Text key="keyboard_key_LShift">Left Shift</Text>
  <Text key="keyboard_key_C">C</Text><Text key="keyboard_key_Num +">Keypad +</Text>
  <Text key="custem_copy">Copy (Ctrl+C)</Text></Language>)");
    const KeyFunctionNames functions(texts);
    // Modifiers come before one key, joined by '+'. The first byte is 0x20 throughout, and the
    // middle byte grows with the modifiers: Left Ctrl 0x01, adding Left Shift 0x03. Keypad + keeps
    // its own plus, and a custem_ text names a whole function.
    const std::pair<std::string, KeyCode> cases[] = {
        {"Left Ctrl+C", {0x20, 0x01, 0x06}},
        {"leftctrl+left shift+c", {0x20, 0x03, 0x06}},
        {"Keypad +", {0x20, 0x00, 0x57}},
        {"Left Ctrl+Keypad +", {0x20, 0x01, 0x57}},
        {"Copy (Ctrl+C)", {0x20, 0x10, 0x06}},
    };
    for (const auto& [name, code] : cases) {
        EXPECT_EQ(functions.find(name), code) << name;
        // describe's text need only match loosely, because sameName ignores the case and spacing
        // differences of inputs like "leftctrl+left shift+c".
        EXPECT_TRUE(sameName(functions.describe(code, {}), name)) << functions.describe(code, {});
    }
    // Refused: a modifier after the key, a trailing or a leading '+', a modifier joined to a
    // whole-function name, and a name this language file does not give.
    for (const char* nothing : {"C+Left Ctrl", "Left Ctrl+", "+C", "Left Ctrl+Copy (Ctrl+C)", "Fn"}) {
        EXPECT_FALSE(functions.find(nothing)) << nothing;
    }
    // For 0x70 the middle byte indexes the macro list, so 1 gives Reload. 0x71 adds a count in the
    // last byte. An index past the list falls back to a numbered form, and an unknown first byte
    // to the hex code.
    const std::vector<std::string> macros = {"Fire", "Reload"};
    EXPECT_EQ(functions.describe({0x70, 1, 0}, macros), "macro:Reload");
    EXPECT_EQ(functions.describe({0x71, 0, 3}, macros), "macro:Fire (3 times)");
    EXPECT_EQ(functions.describe({0x70, 5, 0}, macros), "macro #5 (none in the list)");
    EXPECT_EQ(functions.describe({0xEE, 1, 2}, macros), "code 0xee0102");
}

TEST(KeyNamesTest, EveryNamedKeyIsAKeyOfItsOwn)
{
    std::set<std::string> seen;
    // Each key name must be unique once made comparable and must lie inside profileKeyCount. Its
    // default code must not be the empty {0x20, 0, 0}, and findKeyNumber must find the name again.
    for (const KeyName& key : keyNames()) {
        EXPECT_TRUE(seen.insert(comparableName(key.name)).second) << key.name;
        ASSERT_LT(key.keyNumber, profileKeyCount);
        EXPECT_NE(DefaultKeyCodeTable[key.keyNumber], (KeyCode{0x20, 0, 0})) << key.name;
        EXPECT_EQ(findKeyNumber(key.name), key.keyNumber);
    }
    // findKeyNumber matches loosely: "caps lock" finds key 63. Key 17 has no name, so keyNameOf
    // gives an empty string.
    EXPECT_EQ(findKeyNumber("caps lock"), 63u);
    EXPECT_EQ(keyNameOf(17), "");
}

}  // namespace
}  // namespace norvane::commands

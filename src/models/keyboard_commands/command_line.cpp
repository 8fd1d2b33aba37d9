/*
 * Turns the words of the norvane-ctl command line into a KeyboardCommand, writes one back out as
 * arguments, and holds the help texts. parseCommandLine sorts each argument into an option or a
 * word and reads the simulation, JSON and light options. It then strips a leading trace word and
 * hands the remaining words to takeWords, which chooses the CommandKind and its operands; checks
 * that tie options to kinds come last. commandArguments rebuilds an argument list with options in
 * their "=" form and a "--" before the operands. makePathsAbsolute anchors file operands to a
 * folder, and usageText picks a help text by topic.
 */
#include "models/keyboard_commands/command_line.h"

#include "models/keyboard_commands/key_names.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

namespace norvane::commands {
namespace {

// One line per command word, the word followed by two blanks: the manual page and the shell
// completion are checked against these words.
constexpr std::string_view kGeneralUsage =
    "Usage: norvane-ctl [--simulate[=wired|receiver|both]] [trace] COMMAND [--json]\n"
    "       norvane-ctl keys [set KEY FUNCTION | reset [KEY]]\n"
    "       norvane-ctl profiles [select NAME] | apply PROFILE.Json\n"
    "       norvane-ctl light list | light MODE [--brightness 0-4] [--speed 0-4] [--colour RRGGBB]\n"
    "                                          [--direction left|right]\n"
    "       norvane-ctl macros [list | export NAME FILE | import FILE]\n"
    "       norvane-ctl sim plug|unplug wired|receiver | sim profile 0..3 | sim event CODE\n"
    "       norvane-ctl sim light MODE [BRIGHTNESS [SPEED]]\n"
    "Commands:\n"
    "  list      the supported HID interfaces present: slot, kind, role, link, path\n"
    "  info      the keyboard's information block, settings block, key table and LED table\n"
    "  keys      every key's function; keys set gives a key another function (keys set CapsLock\n"
    "            LeftCtrl), keys reset gives every key, or one, its factory function again\n"
    "  profiles  the stored profiles, * marking the selected one; profiles select switches to one\n"
    "  apply     adds a profile file to the profiles and switches to it\n"
    "  light     light list shows the light modes, light MODE chooses one\n"
    "  macros    the macros: lists them, writes a macro's file elsewhere, adds a macro file\n"
    "  trace     runs the command after it and shows its exchanges with the keyboard (命令/返回\n"
    "            lines) on standard error\n"
    "  sim       plugs the simulated cable or receiver of a program run with --simulate in or out,\n"
    "            presses its profile key or its light keys, or has it send an event report\n"
    "Options:\n"
    "  --simulate  use the simulated keyboard instead of the hardware; it is plugged in by cable,\n"
    "              through its receiver, or both (the default)\n"
    "  --json      JSON output of info, keys, profiles and light list\n"
    "  --help      this text; COMMAND --help tells more of a command\n"
    "While the program runs, the commands that use the keyboard go through it, so that its window\n"
    "shows their changes. Exit status: 0 done, 1 failed, 2 a command line or name that means nothing.\n"
    "Set NORVANE_DEBUG=1 to see every command exchange on standard error.\n";

// This text ends with "KEY is one of:"; usageText appends the key names after it.
constexpr std::string_view kKeysUsage =
    "Usage: norvane-ctl keys [--json]\n"
    "       norvane-ctl keys set KEY FUNCTION\n"
    "       norvane-ctl keys reset [KEY]\n"
    "keys shows the function of every key the keyboard has; keys set gives one key a function, writes\n"
    "the macros the keys use and the key table to the keyboard and saves the selected profile; keys reset\n"
    "gives every key (or one) its factory function again.\n"
    "FUNCTION is a function as the program's key editor names it (\"Left Ctrl\", \"Volume up\",\n"
    "\"Copy (Ctrl+C)\"; case, spaces and underscores do not matter), modifiers joined to a key with +\n"
    "(\"Left Ctrl+C\"), macro:NAME for a macro of the macro list, or default for the key's own.\n"
    "KEY is one of:\n";

// The profiles and apply topics share this text.
constexpr std::string_view kProfilesUsage =
    "Usage: norvane-ctl profiles [--json]\n"
    "       norvane-ctl profiles select NAME\n"
    "       norvane-ctl apply PROFILE.Json\n"
    "profiles lists the keyboard's stored profiles, * marking the selected one. profiles select\n"
    "switches to a profile as the program's profile list does: the keyboard takes its settings,\n"
    "macros and keys. apply adds a profile file (an exported profile) to the profiles, named after\n"
    "the file, and switches to it. When the profile's macros do not fit in the keyboard, the number of\n"
    "macro events to remove is shown and the keys are not written (exit status 1).\n";

constexpr std::string_view kLightUsage =
    "Usage: norvane-ctl light list [--json]\n"
    "       norvane-ctl light MODE [--brightness 0-4] [--speed 0-4] [--colour RRGGBB]\n"
    "                              [--direction left|right]\n"
    "light list shows the light modes of the lighting page; light MODE chooses one and writes it to\n"
    "the keyboard and the selected profile. What is not given stays as it is. --colour sets one\n"
    "colour (and ends the multicolour choice); --direction left takes the first of the page's two\n"
    "directions (right to left, clockwise, ...), right the second.\n";

constexpr std::string_view kMacrosUsage =
    "Usage: norvane-ctl macros list\n"
    "       norvane-ctl macros export NAME FILE\n"
    "       norvane-ctl macros import FILE\n"
    "The macros of the keyboard's macro list. export writes a macro's file unchanged to FILE; import\n"
    "adds a macro file (.mac) to the list, named after the file.\n";

constexpr std::string_view kInfoUsage =
    "Usage: norvane-ctl info [--json]\n"
    "Reads the keyboard's information block, the settings block of onboard profile 0, the key table\n"
    "and the LED table and shows them.\n";

constexpr std::string_view kListUsage =
    "Usage: norvane-ctl [--simulate[=wired|receiver|both]] list\n"
    "The supported HID interfaces present, one line each: slot, kind, role, link and path.\n";

constexpr std::string_view kSimUsage =
    "Usage: norvane-ctl sim plug|unplug wired|receiver\n"
    "       norvane-ctl sim profile 0..3 | sim event CODE\n"
    "       norvane-ctl sim light MODE [BRIGHTNESS [SPEED]]\n"
    "Plugs the simulated cable or receiver of the program run with --simulate in or out, presses its\n"
    "profile key, or has it send an event report (CODE as 0x0401 or 1025). sim light presses its\n"
    "light keys: the active onboard profile takes the light mode code (0..255), brightness and speed\n"
    "(0..4, by default 4 and 2), and the keyboard reports the change as it does after a key press.\n";

constexpr std::string_view kTraceUsage =
    "Usage: norvane-ctl trace COMMAND ...\n"
    "Runs the command and shows each of its exchanges with the keyboard on standard error: the\n"
    "request (命令) and the reply (返回), two lines of hex bytes each.\n";

// These are the words --help accepts as a topic. They include trace, although parseCommandLine
// strips a leading trace before it looks at the topic.
constexpr std::string_view kCommandWords[] = {"list", "info", "keys", "profiles", "apply", "light", "macros", "sim", "trace"};

bool isCommandWord(std::string_view word)
{
    for (const std::string_view known : kCommandWords) {
        if (word == known) return true;
    }
    return false;
}

// A whole number up to limit, written in decimal or with 0x in hexadecimal.
bool parseNumber(std::string_view text, unsigned limit, unsigned& value)
{
    int base = 10;
    // A "0x" or "0X" prefix switches to base 16. For example, "0x0401" and "1025" both give 1025.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    // from_chars accepts no sign for an unsigned value and reports an error for numbers too large
    // for unsigned.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // All four conditions must hold: digits followed the prefix, they parsed, they used the whole
    // text, and the value is within the limit. "0x" alone, "12a" and "5" with a limit of 3 all
    // fail.
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value <= limit;
}

// The words after "sim".
bool takeSimulatedCommand(const std::vector<std::string>& rest, KeyboardCommand& command, std::string& error)
{
    // Missing words become empty strings, so the checks below report them as wrong operands
    // instead of indexing past rest.
    const std::string action = rest.empty() ? std::string() : rest[0];
    const std::string operand = rest.size() > 1 ? rest[1] : std::string();
    if (action == "light") {
        command.kind = CommandKind::SimulatedLightKeys;
        // The values and limits pair up by word: word 1 is the mode (up to 255), word 2 the
        // brightness (up to 4) and word 3 the speed (up to 4). For example, "sim light 7 3" sets
        // the mode to 7 and the brightness to 3, and leaves the speed as KeyboardCommand() set it.
        unsigned* const values[] = {&command.value, &command.lightBrightness, &command.lightSpeed};
        constexpr unsigned kLimits[] = {255, 4, 4};
        // This allows "light" followed by one, two or three numbers.
        bool valid = rest.size() >= 2 && rest.size() <= 4;
        // The loop stops at the first bad number. Numbers parsed before it have already been
        // written into command, but the result is false.
        for (size_t index = 1; valid && index < rest.size(); ++index) {
            valid = parseNumber(rest[index], kLimits[index - 1], *values[index - 1]);
        }
        if (valid) return true;
        error = "sim light needs a mode code (0..255), then optionally brightness and speed (0..4)";
        return false;
    }
    // Every other sim form has at most an action and one operand.
    if (rest.size() > 2) {
        error = "sim takes two words";
        return false;
    }
    // "sim plug" with no operand has an empty operand here, and so fails the check below.
    if (action == "plug" || action == "unplug") {
        if (operand != "wired" && operand != "receiver") {
            error = "sim plug and unplug need wired or receiver";
            return false;
        }
        command.kind = CommandKind::SimulatedPlug;
        command.plug = action == "plug";
        command.receiver = operand == "receiver";
        return true;
    }
    if (action == "profile") {
        command.kind = CommandKind::SimulatedProfile;
        // Only onboard profiles 0 to 3 are accepted.
        if (parseNumber(operand, 3, command.value)) return true;
        error = "sim profile needs an onboard profile 0 to 3";
        return false;
    }
    if (action == "event") {
        command.kind = CommandKind::SimulatedEvent;
        // The code may be written in decimal or with 0x, up to 0xFFFF.
        if (parseNumber(operand, 0xFFFF, command.value)) return true;
        error = "sim event needs a 16-bit event code such as 0x0401";
        return false;
    }
    // An empty rest, meaning "sim" alone, also ends here.
    error = "sim needs plug, unplug, profile, event or light";
    return false;
}

// A small decimal number from 0 to max; none for anything else.
std::optional<uint8_t> smallNumber(std::string_view text, uint8_t max)
{
    // At most three digits are read, so the value cannot overflow. "004" gives 4, but "0004" is
    // refused.
    if (text.empty() || text.size() > 3) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > max) return std::nullopt;
    return static_cast<uint8_t>(value);
}

std::optional<std::array<uint8_t, 3>> colourOf(std::string_view text)
{
    // A leading "#" is allowed, so "#FF8000" and "ff8000" both give {255, 128, 0}.
    if (text.starts_with("#")) text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    std::array<uint8_t, 3> colour{};
    for (size_t index = 0; index < 6; ++index) {
        const char c = text[index];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        // Each pair of digits fills one byte, high digit first. For example, "1A" gives 1*16+10 =
        // 26.
        colour[index / 2] = static_cast<uint8_t>(colour[index / 2] * 16 + digit);
    }
    return colour;
}

// The light options: their value, checked, into the choice.
bool takeLightOption(std::string_view option, std::string_view value, LightChoice& light, std::string& error)
{
    // Each branch stores the parsed optional, which is empty when the value is bad, and writes an
    // error exactly when it is empty.
    if (option == "--brightness") {
        light.brightness = smallNumber(value, kMaxBrightness);
        if (!light.brightness) error = "--brightness takes a number from 0 to 4";
    } else if (option == "--speed") {
        light.speed = smallNumber(value, kMaxSpeed);
        if (!light.speed) error = "--speed takes a number from 0 to 4";
    } else if (option == "--colour" || option == "--color") {
        light.colour = colourOf(value);
        if (!light.colour) error = "--colour takes six hex digits, RRGGBB";
    } else if (value == "left" || value == "right") {
        light.direction = value == "left" ? 1 : 0;
    } else {
        error = "--direction takes left or right";
    }
    // The result is true when no branch wrote an error, so error must be empty on entry.
    return error.empty();
}

bool isLightOption(std::string_view option)
{
    return option == "--brightness" || option == "--speed" || option == "--colour" || option == "--color" ||
           option == "--direction";
}

bool hasLightOptions(const LightChoice& light)
{
    // This is true when any of the four light options was given.
    return light.brightness || light.speed || light.colour || light.direction;
}

// The command from its words: the command word, its sub-command and its operands.
bool takeWords(const std::vector<std::string>& words, KeyboardCommand& command, std::string& error)
{
    // The caller passes at least one word, so front() is always valid here.
    const std::string& word = words.front();
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    const std::string sub = rest.empty() ? std::string() : rest.front();
    // operandsAfter(1) drops the sub-command. For example, "keys set CapsLock LeftCtrl" gives the
    // operands {CapsLock, LeftCtrl}.
    const auto operandsAfter = [&](size_t first) { return std::vector<std::string>(rest.begin() + static_cast<long>(first), rest.end()); };
    const auto fail = [&](std::string reason) {
        error = std::move(reason);
        return false;
    };
    if (word == "list" || word == "info") {
        if (!rest.empty()) return fail(word + " takes no arguments");
        command.kind = word == "list" ? CommandKind::List : CommandKind::Info;
    } else if (word == "sim") {
        return takeSimulatedCommand(rest, command, error);
    } else if (word == "keys") {
        if (rest.empty()) {
            command.kind = CommandKind::Keys;
        } else if (sub == "set") {
            if (rest.size() != 3) return fail("keys set needs a key and a function");
            command.kind = CommandKind::KeysSet;
        } else if (sub == "reset") {
            if (rest.size() > 2) return fail("keys reset takes one key at most");
            command.kind = CommandKind::KeysReset;
        } else {
            return fail("keys takes set or reset, not \"" + sub + "\"");
        }
        // The guard matters because with an empty rest, begin()+1 would lie past the end. "keys
        // reset" leaves no operands, while "keys reset K" gives {K}.
        if (!rest.empty()) command.operands = operandsAfter(1);
    } else if (word == "profiles") {
        // "profiles list" is another form of plain "profiles". Any extra word after list fails
        // below.
        if (rest.empty() || (sub == "list" && rest.size() == 1)) {
            command.kind = CommandKind::Profiles;
        } else if (sub == "select") {
            if (rest.size() != 2) return fail("profiles select needs the name of one profile");
            command.kind = CommandKind::ProfilesSelect;
            command.operands = operandsAfter(1);
        } else {
            return fail("profiles takes list or select NAME");
        }
    } else if (word == "apply") {
        if (rest.size() != 1) return fail("apply needs one profile file");
        command.kind = CommandKind::Apply;
        // apply's only word is the file, so the operands take rest whole.
        command.operands = rest;
    } else if (word == "light") {
        // Light options were already removed as options, so "light MODE --brightness 2" still has
        // exactly one word here.
        if (rest.size() != 1) return fail("light needs list or one light mode");
        if (sub == "list") {
            command.kind = CommandKind::LightList;
        } else {
            command.kind = CommandKind::Light;
            // The mode is kept in light.mode rather than in operands. The word "list" always means
            // light list.
            command.light.mode = sub;
        }
    } else if (word == "macros") {
        if (rest.empty() || (sub == "list" && rest.size() == 1)) {
            command.kind = CommandKind::MacrosList;
        } else if (sub == "export") {
            if (rest.size() != 3) return fail("macros export needs a macro name and a file");
            command.kind = CommandKind::MacrosExport;
            command.operands = operandsAfter(1);
        } else if (sub == "import") {
            if (rest.size() != 2) return fail("macros import needs one file");
            command.kind = CommandKind::MacrosImport;
            command.operands = operandsAfter(1);
        } else {
            return fail("macros takes list, export NAME FILE or import FILE");
        }
    } else {
        return fail("unknown command \"" + word + "\" (list, info, keys, profiles, apply, light, macros, trace or sim)");
    }
    return true;
}

}  // namespace

bool parseCommandLine(std::span<const std::string> arguments, KeyboardCommand& command, std::string& error)
{
    // The command is reset so that nothing from an earlier parse remains in it.
    command = KeyboardCommand();
    // The argument count and each argument's length are capped before anything else is read.
    if (arguments.size() > kMaxArguments) {
        error = "too many arguments";
        return false;
    }
    bool help = false;
    bool optionsEnded = false;
    std::vector<std::string> words;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument.size() > kMaxArgumentBytes) {
            error = "an argument longer than " + std::to_string(kMaxArgumentBytes) + " bytes";
            return false;
        }
        // "-" alone and names beginning with one dash ("-", "Keypad -" as functions) are no options.
        if (optionsEnded || !argument.starts_with("--") || argument == "--") {
            // Only the first "--" ends the options; any later "--" becomes a word. "-h" counts as
            // help only before that point.
            if (!optionsEnded && argument == "--") {
                optionsEnded = true;
            } else if (!optionsEnded && argument == "-h") {
                help = true;
            } else {
                words.push_back(argument);
            }
            continue;
        }
        const size_t equals = argument.find('=');
        // The option name is the text before "=". So "--help=x" still means help, and "--json=x"
        // reaches the unknown-option error.
        const std::string option = argument.substr(0, equals);
        if (option == "--help") {
            help = true;
        } else if (option == "--json" && equals == std::string::npos) {
            command.json = true;
        } else if (option == "--simulate") {
            // "--simulate" with no value means both links.
            const std::string links = equals == std::string::npos ? "both" : argument.substr(equals + 1);
            if (links == "both") {
                command.simulation = Simulation::Both;
            } else if (links == "wired") {
                command.simulation = Simulation::Wired;
            } else if (links == "receiver") {
                command.simulation = Simulation::Receiver;
            } else {
                error = "unknown simulation \"" + links + "\" (wired, receiver or both)";
                return false;
            }
        } else if (isLightOption(option)) {
            // The value comes after "=" or from the next argument. The next argument is taken even
            // if it starts with "--", so "--speed --json" fails as a bad speed.
            std::string value;
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            } else if (index + 1 < arguments.size()) {
                value = arguments[++index];
            } else {
                error = option + " needs a value";
                return false;
            }
            if (!takeLightOption(option, value, command.light, error)) return false;
        } else {
            error = "unknown option " + argument;
            return false;
        }
    }

    // Only a first word of "trace" is the trace flag; a trace anywhere else stays an ordinary
    // word.
    if (!words.empty() && words.front() == "trace") {
        command.trace = true;
        words.erase(words.begin());
    }
    // Help returns before any word, light or JSON check. For example, "--help keys set x" gives
    // help on keys, and "--json --help" is accepted.
    if (help) {
        command.kind = CommandKind::Help;
        if (!words.empty()) {
            if (!isCommandWord(words.front())) {
                error = "unknown command \"" + words.front() + "\" (list, info, keys, profiles, apply, light, macros, trace or sim)";
                return false;
            }
            command.helpTopic = words.front();
        } else if (command.trace) {
            command.helpTopic = "trace";
        }
        return true;
    }
    if (words.empty()) {
        error = command.trace ? "trace needs a command" : "no command given (list, info, keys, profiles, apply, light, macros or sim)";
        return false;
    }
    if (!takeWords(words, command, error)) return false;

    // Light options can only be checked now, because the kind is known only after takeWords.
    if (hasLightOptions(command.light) && command.kind != CommandKind::Light) {
        error = "--brightness, --speed, --colour and --direction are for light MODE";
        return false;
    }
    const bool jsonOutput = command.kind == CommandKind::Info || command.kind == CommandKind::Keys ||
                            command.kind == CommandKind::Profiles || command.kind == CommandKind::LightList;
    if (command.json && !jsonOutput) {
        error = "--json is for info, keys, profiles and light list";
        return false;
    }
    return true;
}

// Options are written in their "=" form, so no value can become a separate word. Everything named
// by the user goes after a "--".
std::vector<std::string> commandArguments(const KeyboardCommand& command)
{
    std::vector<std::string> arguments;
    switch (command.simulation) {
    case Simulation::Off: break;
    case Simulation::Wired: arguments.emplace_back("--simulate=wired"); break;
    case Simulation::Receiver: arguments.emplace_back("--simulate=receiver"); break;
    case Simulation::Both: arguments.emplace_back("--simulate=both"); break;
    }
    if (command.json) arguments.emplace_back("--json");
    const LightChoice& light = command.light;
    if (light.brightness) arguments.push_back("--brightness=" + std::to_string(*light.brightness));
    if (light.speed) arguments.push_back("--speed=" + std::to_string(*light.speed));
    if (light.colour) {
        char text[8];
        // Six hex digits plus the terminating zero fit in the eight bytes.
        std::snprintf(text, sizeof text, "%02x%02x%02x", (*light.colour)[0], (*light.colour)[1], (*light.colour)[2]);
        arguments.push_back(std::string("--colour=") + text);
    }
    if (light.direction) arguments.push_back(*light.direction == 1 ? "--direction=left" : "--direction=right");
    // trace goes before the command words, because parseCommandLine recognises it only as the
    // first word.
    if (command.trace) arguments.emplace_back("trace");

    // The words, then "--" before whatever the user named, which may look like an option.
    std::vector<std::string> named = command.operands;
    switch (command.kind) {
    case CommandKind::Help:
        arguments.emplace_back("--help");
        // A trace topic needs no word of its own: the trace word added above makes
        // parseCommandLine choose that topic.
        if (!command.helpTopic.empty() && command.helpTopic != "trace") arguments.push_back(command.helpTopic);
        return arguments;
    case CommandKind::List: arguments.emplace_back("list"); break;
    case CommandKind::Info: arguments.emplace_back("info"); break;
    case CommandKind::SimulatedPlug:
        arguments.insert(arguments.end(), {"sim", command.plug ? "plug" : "unplug", command.receiver ? "receiver" : "wired"});
        break;
    case CommandKind::SimulatedProfile: arguments.insert(arguments.end(), {"sim", "profile", std::to_string(command.value)}); break;
    case CommandKind::SimulatedEvent: arguments.insert(arguments.end(), {"sim", "event", std::to_string(command.value)}); break;
    case CommandKind::SimulatedLightKeys:
        // All three numbers are always written, so the brightness and speed go through even when
        // they came from the defaults.
        arguments.insert(arguments.end(), {"sim", "light", std::to_string(command.value), std::to_string(command.lightBrightness),
                                           std::to_string(command.lightSpeed)});
        break;
    case CommandKind::Keys: arguments.emplace_back("keys"); break;
    case CommandKind::KeysSet: arguments.insert(arguments.end(), {"keys", "set"}); break;
    case CommandKind::KeysReset: arguments.insert(arguments.end(), {"keys", "reset"}); break;
    case CommandKind::Profiles: arguments.emplace_back("profiles"); break;
    case CommandKind::ProfilesSelect: arguments.insert(arguments.end(), {"profiles", "select"}); break;
    case CommandKind::Apply: arguments.emplace_back("apply"); break;
    case CommandKind::LightList: arguments.insert(arguments.end(), {"light", "list"}); break;
    case CommandKind::Light:
        arguments.emplace_back("light");
        // The light mode goes after "--", so a mode that looks like an option still parses as a
        // word.
        named = {command.light.mode};
        break;
    case CommandKind::MacrosList: arguments.insert(arguments.end(), {"macros", "list"}); break;
    case CommandKind::MacrosExport: arguments.insert(arguments.end(), {"macros", "export"}); break;
    case CommandKind::MacrosImport: arguments.insert(arguments.end(), {"macros", "import"}); break;
    }
    // "--" is written only when something follows it. For example, KeysSet with {A, B} becomes
    // "keys set -- A B".
    if (!named.empty()) {
        arguments.emplace_back("--");
        arguments.insert(arguments.end(), named.begin(), named.end());
    }
    return arguments;
}

void makePathsAbsolute(KeyboardCommand& command, const std::string& workingFolder)
{
    // Only file operands are rewritten; paths that start with "/" and empty paths are left as they
    // are.
    if (command.operands.empty()) return;
    const auto absolute = [&](std::string& path) {
        // A relative path is joined to the folder and normalised. For example, the folder
        // "/home/u" with "../p.Json" gives "/home/p.Json".
        if (!path.empty() && !path.starts_with("/")) path = (std::filesystem::path(workingFolder) / path).lexically_normal().string();
    };
    switch (command.kind) {
    case CommandKind::Apply:
    case CommandKind::MacrosImport: absolute(command.operands[0]); break;
    case CommandKind::MacrosExport:
        // For export, the first operand is the macro name, so only the second operand is a file.
        if (command.operands.size() == 2) absolute(command.operands[1]);
        break;
    default: break;
    }
}

std::string usageText(std::string_view topic)
{
    if (topic == "keys") {
        std::string text(kKeysUsage);
        std::string line = " ";
        for (const KeyName& key : keyNames()) {
            // Key names are wrapped so that each line stays within 100 characters. For example, a
            // 95-character line followed by "Backslash" gives 95+9+1 = 105, so the line is flushed
            // first.
            if (line.size() + key.name.size() + 1 > 100) {
                text += line + "\n";
                // Each line of names starts with two blanks: this one, plus the one added before
                // every name.
                line = " ";
            }
            line += " ";
            line += key.name;
        }
        return text + line + "\n";
    }
    if (topic == "profiles" || topic == "apply") return std::string(kProfilesUsage);
    if (topic == "light") return std::string(kLightUsage);
    if (topic == "macros") return std::string(kMacrosUsage);
    if (topic == "info") return std::string(kInfoUsage);
    if (topic == "list") return std::string(kListUsage);
    if (topic == "sim") return std::string(kSimUsage);
    if (topic == "trace") return std::string(kTraceUsage);
    // An empty or unknown topic gets the general usage text.
    return std::string(kGeneralUsage);
}

}  // namespace norvane::commands

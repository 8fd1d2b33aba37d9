#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::commands {

// The commands of norvane-ctl. list and sim are run by the tool itself; the others act on the
// keyboard and its stored files, in the tool or in the running program.
enum class CommandKind {
    Help,
    List,
    Info,
    SimulatedPlug,
    SimulatedProfile,
    SimulatedEvent,
    SimulatedLightKeys,
    Keys,
    KeysSet,
    KeysReset,
    Profiles,
    ProfilesSelect,
    Apply,
    LightList,
    Light,
    MacrosList,
    MacrosExport,
    MacrosImport,
};

// Which links of the simulated keyboard are plugged in; Off for the hardware.
enum class Simulation { Off, Wired, Receiver, Both };

// The choices of "light MODE": what is not given stays as the profile has it.
struct LightChoice {
    std::string mode;
    std::optional<uint8_t> brightness;
    std::optional<uint8_t> speed;
    std::optional<std::array<uint8_t, 3>> colour;
    // The direction pair of the lighting page: 1 the first choice ("left"), 0 the second ("right").
    std::optional<uint8_t> direction;
};

struct KeyboardCommand {
    CommandKind kind = CommandKind::Help;
    // Help: the command asked about; empty for them all.
    std::string helpTopic;
    Simulation simulation = Simulation::Off;
    bool json = false;
    // Show the command's exchanges with the keyboard.
    bool trace = false;
    // By kind: KeysSet key and function; KeysReset the key, if one; ProfilesSelect the name; Apply
    // the profile file; MacrosExport the name and the file; MacrosImport the file.
    std::vector<std::string> operands;
    LightChoice light;
    // SimulatedPlug: plug (else unplug) the receiver (else the cable).
    bool plug = false;
    bool receiver = false;
    // SimulatedProfile: the onboard profile the simulated keyboard's profile key switches to;
    // SimulatedEvent: the event code it reports; SimulatedLightKeys: the light mode code its light
    // keys set, with lightBrightness and lightSpeed.
    unsigned value = 0;
    unsigned lightBrightness = 4;
    unsigned lightSpeed = 2;
};

// Lightness and speed steps of the keyboard's lighting.
inline constexpr uint8_t kMaxBrightness = 4;
inline constexpr uint8_t kMaxSpeed = 4;

// Arguments beyond these make no command line: they keep a request to the program small.
inline constexpr size_t kMaxArguments = 64;
inline constexpr size_t kMaxArgumentBytes = 4096;

// The command line without the program name. False with the reason in error when the arguments
// make no command (exit status 2).
bool parseCommandLine(std::span<const std::string> arguments, KeyboardCommand& command, std::string& error);

// Arguments that parse back into the same command.
std::vector<std::string> commandArguments(const KeyboardCommand& command);

// The command's file operands made absolute against the folder, so that another process with
// another working folder finds the same files.
void makePathsAbsolute(KeyboardCommand& command, const std::string& workingFolder);

// The help text: the whole usage, or that of one command ("keys", "light", ...).
std::string usageText(std::string_view topic = {});

}  // namespace norvane::commands

/*
 * Builds the protocol description of the keyboard from its facts and maps a client's choices back.
 * describeKeyboard puts a Direct mode first, then the onboard modes, then one matrix zone from the
 * key grid. The zone records in ledKeyNumbers which key number each LED index stands for.
 * lightSettingsForMode turns a chosen mode back into LightInfo, reading speed, brightness,
 * direction and colour the same way onboardMode wrote them. keyColoursOf uses ledKeyNumbers to
 * spread a client's per-LED colours onto key numbers.
 */
#include "models/openrgb/keyboard_controller.h"

#include "editors/key_function_catalogue.h"
#include "editors/light_mode_layout.h"
#include "models/keyboard_commands/command_line.h"
#include "models/keyboard_commands/key_names.h"
#include "models/lighting/key_layout_tables.h"
#include "models/lighting/mode_step_table.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace norvane::openrgb {
namespace {

using lighting::kOutsideColourMode;

// The code0 value for which ledName looks a key up in the keyboard table.
constexpr uint8_t kKeyboardKeyType = 0x20;

// The names other RGB programs know for the keyboard's effects, where the English mode name
// differs from them.
struct StandardModeName {
    int mode;
    std::string_view name;
};
// Checked before any translated text, so these names win over the editor's English mode names.
constexpr std::array<StandardModeName, 5> kStandardModeNames{{
    {1, "Rainbow Wave"},
    {4, "Spectrum Cycle"},
    {20, "Custom"},
    {23, "Flashing"},
    {28, "Off"},
}};

// How the lighting editor's two direction choices (Fx 1 and Fx 0) read as the protocol's
// directions, by the text of the first choice.
struct DirectionPair {
    std::string_view forwardText;
    uint32_t flag;
    uint32_t forward;
    uint32_t backward;
};
// Fx 1 selects forward and Fx 0 backward. With "light_set_clockwise_text", for example, fx 1 reads
// as kDirectionRight and fx 0 as kDirectionLeft.
constexpr std::array<DirectionPair, 5> kDirectionPairs{{
    {"light_set_right_to_left_text", kModeHasDirectionLeftRight, kDirectionLeft, kDirectionRight},
    {"light_set_clockwise_text", kModeHasDirectionLeftRight, kDirectionRight, kDirectionLeft},
    {"light_set_down_to_up_text", kModeHasDirectionUpDown, kDirectionUp, kDirectionDown},
    {"light_set_up_to_down_text", kModeHasDirectionUpDown, kDirectionDown, kDirectionUp},
    {"light_set_outside_to_inside_text", kModeHasDirectionLeftRight, kDirectionLeft, kDirectionRight},
}};

// A layout without a direction group, or with an unlisted forward text, yields nothing, and the
// mode then carries no direction flag.
std::optional<DirectionPair> directionPairOf(const LightModeLayout& layout)
{
    if (!layout.direction) return std::nullopt;
    for (const DirectionPair& pair : kDirectionPairs) {
        if (pair.forwardText == layout.directionTexts.forward) return pair;
    }
    return std::nullopt;
}

// Expects mode to be below modes.names.size(), which describeKeyboard's mode count ensures. It
// tries the standard name, then the English text of the name key, then the key itself, and finally
// "Mode n" when the key is empty and has no text, for example "Mode 7".
std::string modeName(int mode, const LightModeList& modes, const commands::LanguageTexts& english)
{
    for (const StandardModeName& standard : kStandardModeNames) {
        if (standard.mode == mode) return std::string(standard.name);
    }
    const std::string& key = modes.names[static_cast<size_t>(mode)];
    if (const std::string* text = english.find(key)) return *text;
    return key.empty() ? "Mode " + std::to_string(mode) : key;
}

// Indexes DefaultKeyCodeTable by key number, so the number must lie within that table. The name
// comes from the English keyboard table row first, then from the command key names, and otherwise
// is "Key n".
std::string ledName(uint8_t keyNumber, const commands::LanguageTexts& english)
{
    const KeyCode code = DefaultKeyCodeTable[keyNumber];
    if (code.code0 == kKeyboardKeyType) {
        if (const auto row = findKeyboardRow(code.code1, code.code2)) {
            if (const std::string* text = english.find(keyboardTable()[*row].nameKey)) return "Key: " + *text;
        }
    }
    const std::string_view name = commands::keyNameOf(keyNumber);
    return name.empty() ? "Key " + std::to_string(keyNumber) : "Key: " + std::string(name);
}

// Stands for the outside colour mode, so the client sets each LED itself. The mode has no speed,
// and the brightness is capped at kMaxBrightness.
ModeDescription directMode(const LightInfo& light)
{
    ModeDescription mode;
    mode.name = "Direct";
    mode.value = kOutsideColourMode;
    mode.flags = kModeHasPerLedColour | kModeHasBrightness;
    mode.brightnessMax = commands::kMaxBrightness;
    mode.brightness = std::min(light.light, commands::kMaxBrightness);
    mode.colourMode = kColourModePerLed;
    return mode;
}

// Flags follow the editor layout of the mode. Speed is offered only when its group is Enabled, and
// brightness only when the layout has it.
ModeDescription onboardMode(int number, const LightModeList& modes, const LightInfo& light,
                            const commands::LanguageTexts& english)
{
    const LightModeLayout layout = keyboardLightModeLayout(number);
    ModeDescription mode;
    mode.name = modeName(number, modes, english);
    mode.value = number;
    // The settings reach the keyboard's memory with every choice.
    mode.flags = kModeAutomaticSave;
    if (layout.speed == GroupState::Enabled) {
        mode.flags |= kModeHasSpeed;
        mode.speedMax = commands::kMaxSpeed;
        mode.speed = std::min(light.speed, commands::kMaxSpeed);
    }
    if (layout.brightness) {
        mode.flags |= kModeHasBrightness;
        mode.brightnessMax = commands::kMaxBrightness;
        mode.brightness = std::min(light.light, commands::kMaxBrightness);
    }
    if (const std::optional<DirectionPair> pair = directionPairOf(layout)) {
        mode.flags |= pair->flag;
        mode.direction = light.fx != 0 ? pair->forward : pair->backward;
    }
    // The custom mode's colours are its keys' own; the palette there paints keys.
    const bool fixedColour = layout.colour && !layout.customLayout;
    if (fixedColour) {
        mode.flags |= kModeHasModeSpecificColour;
        mode.coloursMin = 1;
        mode.coloursMax = 1;
        mode.colours = {Rgb{light.red, light.green, light.blue}};
        mode.colourMode = kColourModeModeSpecific;
    }
    if (layout.multiColour) {
        mode.flags |= kModeHasRandomColour;
        // A mode with random colours but no fixed colour always reports random. With a fixed
        // colour, it reports random only while multiColor is set.
        if (light.multiColor != 0 || !fixedColour) mode.colourMode = kColourModeRandom;
    }
    return mode;
}

// The grid's keys with an LED, row by row, and the map of the grid's cells to them.
void describeKeys(const KeyboardFacts& facts, const commands::LanguageTexts& english, KeyboardController& controller)
{
    using lighting::KeyGrid;
    ZoneDescription zone;
    zone.name = "Keyboard";
    zone.type = kZoneTypeMatrix;
    zone.matrixHeight = lighting::kGridRows;
    zone.matrixWidth = lighting::kGridColumns;
    zone.matrix.assign(lighting::kGridRows * lighting::kGridColumns, kNoLedCell);
    for (size_t row = 0; row < lighting::kGridRows; ++row) {
        for (size_t column = 0; column < lighting::kGridColumns; ++column) {
            const uint8_t key = KeyGrid[column][row];
            if (!lighting::isGridKey(key) || facts.maps.ledIndex[key] == kNoKeyPosition) continue;
            zone.matrix[row * lighting::kGridColumns + column] = static_cast<uint32_t>(controller.ledKeyNumbers.size());
            controller.ledKeyNumbers.push_back(key);
            controller.description.leds.push_back({ledName(key, english), key});
        }
    }
    zone.ledCount = static_cast<uint32_t>(controller.ledKeyNumbers.size());
    controller.description.zones.push_back(std::move(zone));
    // One default colour per LED, so colours always matches leds in length.
    controller.description.colours.assign(controller.ledKeyNumbers.size(), Rgb{});
}

}  // namespace

KeyboardController describeKeyboard(const KeyboardFacts& facts, const commands::LanguageTexts& english)
{
    KeyboardController controller;
    ControllerDescription& description = controller.description;
    description.type = kDeviceTypeKeyboard;
    description.name = "Norvane RT-C350";
    description.vendor = "Norvane";
    description.description = "Norvane RT-C350 gaming keyboard";
    description.location = facts.location;

    const LightInfo& light = facts.light;
    description.modes.push_back(directMode(light));
    // Mode numbers are capped at 256 because lightSettingsForMode stores the chosen number in one
    // byte.
    const size_t modeCount = std::min({facts.modes.names.size(), facts.modes.visible.size(), size_t{256}});
    for (size_t number = 0; number < modeCount; ++number) {
        // The outside colour mode is already offered as Direct at index 0.
        if (number == kOutsideColourMode) continue;
        const bool current = number == light.selectItem;
        // A hidden mode is still listed when it is the current one, so activeMode can point at it.
        if (!facts.modes.visible[number] && !current) continue;
        // activeMode is the position in the list, not the mode number. When selectItem is the
        // outside colour mode or out of range, it stays 0, which is Direct.
        if (current) description.activeMode = static_cast<int32_t>(description.modes.size());
        description.modes.push_back(onboardMode(static_cast<int>(number), facts.modes, light, english));
    }
    describeKeys(facts, english, controller);
    return controller;
}

// Starts from the current settings, so fields the mode does not carry stay as they are. Speed and
// brightness change only when the mode's flags include them, and both are capped.
LightInfo lightSettingsForMode(const LightInfo& current, const ModeDescription& mode)
{
    LightInfo light = current;
    light.selectItem = static_cast<uint8_t>(mode.value);
    if ((mode.flags & kModeHasSpeed) != 0) light.speed = static_cast<uint8_t>(std::min<uint32_t>(mode.speed, commands::kMaxSpeed));
    if ((mode.flags & kModeHasBrightness) != 0) {
        light.light = static_cast<uint8_t>(std::min<uint32_t>(mode.brightness, commands::kMaxBrightness));
    }
    if (const std::optional<DirectionPair> pair = directionPairOf(keyboardLightModeLayout(mode.value))) {
        // fx becomes 1 only when the direction equals the pair's forward value; any other
        // direction gives 0.
        light.fx = mode.direction == pair->forward ? 1 : 0;
    }
    // Per-LED or no colour mode leaves the colour fields as they are. A mode-specific choice with
    // no colours does too.
    if (mode.colourMode == kColourModeRandom) {
        light.multiColor = 1;
    } else if (mode.colourMode == kColourModeModeSpecific && !mode.colours.empty()) {
        light.multiColor = 0;
        light.red = mode.colours.front().red;
        light.green = mode.colours.front().green;
        light.blue = mode.colours.front().blue;
    }
    return light;
}

// Example: ledKeyNumbers {5, 9} with colours {red, blue} sets key 5 red and key 9 blue. Keys
// without an LED stay zero. Pairs past the shorter span, and key numbers outside the array, are
// ignored.
std::array<Rgb, keyNumberCount> keyColoursOf(std::span<const Rgb> ledColours, std::span<const uint8_t> ledKeyNumbers)
{
    std::array<Rgb, keyNumberCount> colours{};
    for (size_t led = 0; led < ledColours.size() && led < ledKeyNumbers.size(); ++led) {
        if (ledKeyNumbers[led] < colours.size()) colours[ledKeyNumbers[led]] = ledColours[led];
    }
    return colours;
}

}  // namespace norvane::openrgb

/*
 * Builds the light modes the lighting page shows from the mode list file and the English language
 * file, keeping only visible modes. Depending on the command, it prints them, or finds the named
 * mode and merges the given options into the device's current light settings before storing and
 * writing them. The mode name is checked before the keyboard is fetched, so a bad name is reported
 * without touching the device.
 */
#include "models/keyboard_commands/light_command.h"

#include "device/command_results.h"
#include "models/keyboard_commands/closest_names.h"
#include "models/keyboard_commands/language_texts.h"
#include "models/light_library.h"
#include "models/light_settings_write.h"
#include "models/movantis_keyboard_device.h"
#include "profiles/json_file.h"

namespace norvane::commands {
namespace {

// The keyboard's list in the mode list file.
constexpr Json::ArrayIndex kKeyboardVariant = 0;

struct ShownMode {
    std::string name;      // as the page shows it
    std::string listName;  // as the file names it
    uint8_t number;        // the position in the list: the profile's mode
    uint8_t code;          // the keyboard's code of the mode
};

// The modes the lighting page shows, in its order.
std::vector<ShownMode> shownModes(const std::string& programFolder)
{
    // Only the keyboard's list in the file is read; a missing or unreadable file gives none, and
    // runLight reports that.
    const std::optional<LightModeList> modes =
        readLightModeList(readjsonFile(programFolder + "DefaultData/default_light.json"), kKeyboardVariant);
    if (!modes) return {};
    const LanguageTexts texts = LanguageTexts::fromFile(programFolder + "skin/lan_en.xml");
    std::vector<ShownMode> shown;
    // number is the index in the full list, hidden modes included, so the numbers of shown modes
    // can skip values. Indices past 255 are left out because number is a uint8_t.
    for (size_t number = 0; number < modes->names.size() && number <= UINT8_MAX; ++number) {
        if (!modes->visible[number]) continue;
        const std::string& listName = modes->names[number];
        const std::string* text = texts.find(listName);
        // A missing or empty language text falls back to the name the list file uses.
        shown.push_back({text != nullptr && !text->empty() ? *text : listName, listName, static_cast<uint8_t>(number),
                         modes->codes[number]});
    }
    return shown;
}

void listModes(const std::vector<ShownMode>& modes, bool json, CommandOutput& output)
{
    // Without json, one shown name per line; with it, an array of objects holding name, number and
    // code.
    Json::Value list(Json::arrayValue);
    for (const ShownMode& mode : modes) {
        if (!json) {
            output.printf("%s\n", mode.name.c_str());
            continue;
        }
        Json::Value item(Json::objectValue);
        item["name"] = mode.name;
        item["number"] = mode.number;
        item["code"] = mode.code;
        list.append(item);
    }
    if (json) output.printJson(list);
}

const ShownMode* modeNamed(const std::vector<ShownMode>& modes, const std::string& name)
{
    for (const ShownMode& mode : modes) {
        // The first mode in page order whose shown name or file name matches wins.
        if (sameName(mode.name, name) || sameName(mode.listName, name)) return &mode;
    }
    return nullptr;
}

std::string describe(const LightInfo& light, const std::string& modeName)
{
    // 160 bytes; snprintf cuts a longer line, such as one with a long mode name, instead of
    // writing past the buffer.
    char text[160];
    std::snprintf(text, sizeof text, "light: %s, brightness %u, speed %u, colour %02x%02x%02x%s, direction %s\n", modeName.c_str(),
                  light.light, light.speed, light.red, light.green, light.blue, light.multiColor != 0 ? " (multicolour)" : "",
                  light.fx != 0 ? "left" : "right");
    return text;
}

}  // namespace

void runLight(const KeyboardCommand& command, KeyboardHost& host, CommandOutput& output)
{
    const std::vector<ShownMode> modes = shownModes(host.programFolder());
    if (modes.empty()) {
        output.fail("no light modes: " + host.programFolder() + "DefaultData/default_light.json is missing or lists none");
        return;
    }
    if (command.kind == CommandKind::LightList) return listModes(modes, command.json, output);

    const LightChoice& choice = command.light;
    const ShownMode* mode = modeNamed(modes, choice.mode);
    if (mode == nullptr) {
        std::vector<std::string> names;
        for (const ShownMode& shown : modes) names.push_back(shown.name);
        output.usage(unknownNameMessage("light mode", choice.mode, names));
        return;
    }
    CMovantisKeyboardDevice* device = host.keyboard(output);
    if (device == nullptr) return;

    // Starts from the device's current settings, so options not given keep their values;
    // selectItem becomes the mode's index in the full list.
    LightInfo light = device->LightSettings();
    light.selectItem = mode->number;
    if (choice.brightness) light.light = *choice.brightness;
    if (choice.speed) light.speed = *choice.speed;
    if (choice.direction) light.fx = *choice.direction;
    // An explicit colour also turns multicolour off.
    if (choice.colour) {
        light.red = (*choice.colour)[0];
        light.green = (*choice.colour)[1];
        light.blue = (*choice.colour)[2];
        light.multiColor = 0;
    }
    const int result = storeAndWriteLightSettings(*device, light);
    // The page is refreshed before the result is checked, so a failed write refreshes it too.
    device->RefreshPage();
    if (result != kCommandOk) {
        output.fail("writing the settings to the keyboard failed: " + describeResult(result));
        return;
    }
    // The description shows the merged settings as sent, not values read back from the keyboard.
    output.print(describe(light, mode->name));
}

}  // namespace norvane::commands

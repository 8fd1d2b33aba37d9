/*
 * Runs the keys commands: listing each key's function, setting one key's function, or giving one
 * or every key its factory function back. runKeys gets a synchronised device from the host and
 * builds the function names from the program's English language file. Changes are made on a copy
 * of the device's key list, set on the device and written by writeKeys. When the keys cannot be
 * written, the previous list goes back onto the device, so it keeps no unsaved change. Key,
 * function or macro names that match nothing are reported with the choices available.
 */
#include "models/keyboard_commands/keys_command.h"

#include "models/key_index_maps.h"
#include "models/key_marks.h"
#include "models/keyboard_commands/closest_names.h"
#include "models/keyboard_commands/key_function_names.h"
#include "models/keyboard_commands/key_names.h"
#include "models/keyboard_commands/write_outcome.h"
#include "models/movantis_keyboard_device.h"
#include "profiles/name_case.h"

#include <string>
#include <vector>

namespace norvane::commands {
namespace {

constexpr std::string_view kMacroPrefix = "macro:";
constexpr std::string_view kDefaultFunction = "default";

// The named keys the keyboard has (a position in its key table) and its key list holds.
std::vector<KeyName> presentKeys(const CMovantisKeyboardDevice& device)
{
    std::vector<KeyName> keys;
    for (const KeyName& key : keyNames()) {
        // Both must hold: the number lies inside the key list, and keyIndex gives it a position
        // other than kNoKeyPosition.
        if (key.keyNumber < device.KeyList().size() && device.KeyMaps().keyIndex[key.keyNumber] != kNoKeyPosition) keys.push_back(key);
    }
    return keys;
}

std::vector<std::string> namesOf(const std::vector<KeyName>& keys)
{
    std::vector<std::string> names;
    for (const KeyName& key : keys) names.emplace_back(key.name);
    return names;
}

void listKeys(const CMovantisKeyboardDevice& device, const KeyFunctionNames& functions, bool json, CommandOutput& output)
{
    Json::Value list(Json::arrayValue);
    // Text output names the factory function only for changed keys; JSON always carries both with
    // a changed flag.
    for (const KeyName& key : presentKeys(device)) {
        const KeyEntry& entry = device.KeyList()[key.keyNumber];
        const std::string function = functions.describe(entry.assignment, device.MacroNames());
        const std::string factory = functions.describe(entry.defaultAssignment, device.MacroNames());
        if (json) {
            Json::Value item(Json::objectValue);
            item["key"] = std::string(key.name);
            item["number"] = static_cast<Json::UInt>(key.keyNumber);
            item["function"] = function;
            item["code"] = packKeyCode(entry.assignment);
            item["default"] = factory;
            item["changed"] = isChangedKey(entry);
            list.append(item);
        } else if (isChangedKey(entry)) {
            output.printf("%-13s %s  (factory: %s)\n", std::string(key.name).c_str(), function.c_str(), factory.c_str());
        } else {
            output.printf("%-13s %s\n", std::string(key.name).c_str(), function.c_str());
        }
    }
    if (json) output.printJson(list);
}

// The key number of a name the keyboard has; none, with the error in output, otherwise.
std::optional<size_t> keyOf(const std::string& name, const CMovantisKeyboardDevice& device, CommandOutput& output)
{
    const std::vector<KeyName> present = presentKeys(device);
    const std::optional<size_t> number = findKeyNumber(name);
    // An unknown name is a usage error listing the present keys; a known name the keyboard lacks
    // is a plain failure.
    if (!number) {
        output.usage(unknownNameMessage("key", name, namesOf(present)));
        return std::nullopt;
    }
    for (const KeyName& key : present) {
        if (key.keyNumber == *number) return number;
    }
    output.fail("the keyboard has no key " + std::string(keyNameOf(*number)));
    return std::nullopt;
}

// The code of a function name for the key; none, with the error in output, for a name that names
// nothing.
std::optional<KeyCode> functionOf(const std::string& name, const KeyEntry& key, const CMovantisKeyboardDevice& device,
                                  const KeyFunctionNames& functions, CommandOutput& output)
{
    // "default" is tested first, so it wins over any function or macro of the same name.
    if (sameName(name, kDefaultFunction)) return key.defaultAssignment;
    std::vector<std::string> macroChoices;
    for (const std::string& macro : device.MacroNames()) macroChoices.push_back(std::string(kMacroPrefix) + macro);
    // The "macro:" prefix and the macro name after it are both compared ignoring case.
    if (name.size() >= kMacroPrefix.size() && namesEqualIgnoringCase(std::string_view(name).substr(0, kMacroPrefix.size()), kMacroPrefix)) {
        const std::string_view wanted = std::string_view(name).substr(kMacroPrefix.size());
        const std::vector<std::string>& macros = device.MacroNames();
        // Only indices up to UINT8_MAX are searched, since the index must fit in code1; a macro
        // further down the list cannot be assigned by name.
        for (size_t index = 0; index < macros.size() && index <= UINT8_MAX; ++index) {
            if (namesEqualIgnoringCase(macros[index], wanted)) return KeyCode{0x70, static_cast<uint8_t>(index), 0};
        }
        output.usage(unknownNameMessage("macro", name, macroChoices));
        return std::nullopt;
    }
    // Only after "default" and "macro:" fail is the name looked up as a key function, whole or
    // with modifiers.
    if (std::optional<KeyCode> code = functions.find(name)) return code;
    // The choices offered are every settable function name, then "default", then each macro with
    // its prefix.
    std::vector<std::string> choices = functions.names();
    choices.emplace_back(kDefaultFunction);
    choices.insert(choices.end(), macroChoices.begin(), macroChoices.end());
    output.usage(unknownNameMessage("function", name, choices));
    return std::nullopt;
}

// Writes the device's key list as "save to profile" does and saves the profile; with macros that
// do not fit, the device takes the previous list back and nothing is saved.
bool writeKeys(CMovantisKeyboardDevice& device, const std::vector<KeyEntry>& previous, CommandOutput& output)
{
    const ProfileWriteOutcome outcome = writeProfileToDevice(device);
    // When the keys were not written, the device takes the previous list back and the outcome is
    // reported, with nothing saved.
    if (!outcome.keysWritten()) {
        device.SetKeyList(previous);
        reportProfileWrite(outcome, output);
        return false;
    }
    // The profile is saved and the page refreshed only after the keys reached the keyboard; the
    // result is whether the outcome report counts as success.
    device.SaveProfile();
    device.RefreshPage();
    return reportProfileWrite(outcome, output);
}

}  // namespace

void runKeys(const KeyboardCommand& command, KeyboardHost& host, CommandOutput& output)
{
    CMovantisKeyboardDevice* device = host.keyboard(output);
    if (device == nullptr) return;
    const KeyFunctionNames functions(LanguageTexts::fromFile(host.programFolder() + "skin/lan_en.xml"));
    // Listing changes nothing, so it returns before the key list is copied.
    if (command.kind == CommandKind::Keys) return listKeys(*device, functions, command.json, output);

    // previous is kept apart from keys so writeKeys can put it back when the write fails.
    const std::vector<KeyEntry> previous = device->KeyList();
    std::vector<KeyEntry> keys = previous;
    // A set, or a reset naming a key, changes one key; a reset with no operand falls through to
    // resetting every key.
    if (command.kind == CommandKind::KeysSet || !command.operands.empty()) {
        const std::optional<size_t> number = keyOf(command.operands[0], *device, output);
        if (!number) return;
        // key refers into the copy, so the device object is unchanged until SetKeyList.
        KeyEntry& key = keys[*number];
        if (command.kind == CommandKind::KeysSet) {
            const std::optional<KeyCode> code = functionOf(command.operands[1], key, *device, functions, output);
            if (!code) return;
            key.assignment = *code;
        } else {
            key.assignment = key.defaultAssignment;
        }
        // The list must be on the device before writeKeys, which writes the device's list rather
        // than keys.
        device->SetKeyList(keys);
        if (writeKeys(*device, previous, output)) {
            // The new function is read back through describe, so it shows as the listing would
            // show it.
            output.printf("%s: %s\n", std::string(keyNameOf(*number)).c_str(),
                          functions.describe(key.assignment, device->MacroNames()).c_str());
        }
        return;
    }
    // Every entry takes its factory function, whether or not it had changed.
    for (KeyEntry& key : keys) key.assignment = key.defaultAssignment;
    device->SetKeyList(keys);
    if (writeKeys(*device, previous, output)) output.print("every key has its factory function again\n");
}

}  // namespace norvane::commands

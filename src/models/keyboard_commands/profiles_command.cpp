/*
 * Runs the profile commands against the host's profile list: it lists the profiles with the
 * current one marked, selects one by name, or imports a profile file and selects it. Selecting
 * goes through switchTo, which first has the host record the selection and then has the device
 * switch to that profile's id. The macro and key writes that follow are reported through
 * reportProfileWrite.
 */
#include "models/keyboard_commands/profiles_command.h"

#include "models/keyboard_commands/closest_names.h"
#include "models/keyboard_commands/write_outcome.h"
#include "models/movantis_keyboard_device.h"
#include "profiles/json_file.h"
#include "profiles/name_case.h"
#include "profiles/profile_list.h"

namespace norvane::commands {
namespace {

void listProfiles(const ProfileList& list, bool json, CommandOutput& output)
{
    const std::vector<ProfileListEntry>& entries = list.entries();
    if (json) {
        Json::Value root(Json::objectValue);
        // "selected" is null when no profile is current, which a negative currentIndex signals.
        root["selected"] = list.currentIndex() >= 0 ? Json::Value(entries[static_cast<size_t>(list.currentIndex())].name) : Json::Value();
        Json::Value& profiles = root["profiles"];
        profiles = Json::Value(Json::arrayValue);
        for (size_t index = 0; index < entries.size(); ++index) {
            Json::Value entry(Json::objectValue);
            entry["name"] = entries[index].name;
            entry["id"] = entries[index].id;
            entry["selected"] = static_cast<int>(index) == list.currentIndex();
            profiles.append(entry);
        }
        output.printJson(root);
        return;
    }
    for (size_t index = 0; index < entries.size(); ++index) {
        // The current profile is marked with "*" and the others with a space, so the names line
        // up.
        output.printf("%s %s\n", static_cast<int>(index) == list.currentIndex() ? "*" : " ", entries[index].name.c_str());
    }
}

// The profile of the name: the one of exactly that name, else the one equal to it but for case.
std::optional<int> profileNamed(const ProfileList& list, const std::string& name)
{
    const std::vector<ProfileListEntry>& entries = list.entries();
    // An exact match is tried before a match that ignores case, as for macros.
    for (size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].name == name) return static_cast<int>(index);
    }
    for (size_t index = 0; index < entries.size(); ++index) {
        if (namesEqualIgnoringCase(entries[index].name, name)) return static_cast<int>(index);
    }
    return std::nullopt;
}

// Selects the profile and has the keyboard take it, as the window's profile switch does.
void switchTo(int index, CMovantisKeyboardDevice& device, KeyboardHost& host, CommandOutput& output)
{
    // The selection is recorded first; if that fails, the keyboard is not switched.
    if (!host.selectProfile(index)) {
        output.fail("the profile list could not be written");
        return;
    }
    const ProfileList& list = host.profiles();
    // The name and id are read back from the list after selecting, through currentIndex, not from
    // the index passed in.
    const std::string name = list.entries()[static_cast<size_t>(list.currentIndex())].name;
    // The success line is printed only when every part of the write succeeded.
    if (reportProfileWrite(switchDeviceProfile(device, list.currentProfileId()), output)) {
        output.printf("profile %s selected\n", name.c_str());
    }
}

bool isProfileFile(const Json::Value& document)
{
    // Only these two members are required; the rest of the file is not checked here.
    return document.isObject() && document.isMember("profilename") && document.isMember("profileUUID");
}

}  // namespace

void runProfiles(const KeyboardCommand& command, KeyboardHost& host, CommandOutput& output)
{
    if (command.kind == CommandKind::Profiles) return listProfiles(host.profiles(), command.json, output);

    if (command.kind == CommandKind::ProfilesSelect) {
        const std::string& name = command.operands[0];
        const std::optional<int> index = profileNamed(host.profiles(), name);
        if (!index) {
            std::vector<std::string> names;
            for (const ProfileListEntry& entry : host.profiles().entries()) names.push_back(entry.name);
            output.usage(unknownNameMessage("profile", name, names));
            return;
        }
        // The keyboard is fetched only after the name is found, so an unknown name is reported
        // without touching the device.
        CMovantisKeyboardDevice* device = host.keyboard(output);
        if (device != nullptr) switchTo(*index, *device, host, output);
        return;
    }

    // apply: the window's import of a profile file, then its switch to the new profile.
    const std::string& path = command.operands[0];
    if (!isProfileFile(readjsonFile(path))) {
        output.fail(quoted(path) + " is not a profile file (a JSON object with \"profilename\" and \"profileUUID\")");
        return;
    }
    // The keyboard is required before the import, so nothing is added to the list when no keyboard
    // is available.
    CMovantisKeyboardDevice* device = host.keyboard(output);
    if (device == nullptr) return;
    if (!host.importProfile(path)) {
        output.fail("the profile could not be added to the profile list");
        return;
    }
    // The imported profile is taken to be the last entry, at profileCount() - 1.
    switchTo(host.profiles().profileCount() - 1, *device, host, output);
}

}  // namespace norvane::commands

/*
 * Loads the macro list from the user's data folder through MacroStore, then, depending on the
 * command kind, prints its names, exports a named macro to a file or imports a macro file. An
 * import checks the file's shape and the list's capacity before the store is asked to add it. The
 * host is told the list changed only when the store returns a name for the new macro.
 */
#include "models/keyboard_commands/macros_command.h"

#include "editors/macro_store.h"
#include "models/keyboard_commands/closest_names.h"
#include "profiles/json_file.h"
#include "profiles/name_case.h"

namespace norvane::commands {
namespace {

// The macro of the name: the one of exactly that name, else the one equal to it but for case.
std::optional<size_t> macroNamed(const std::vector<MacroEntry>& entries, const std::string& name)
{
    // An exact match is tried first, so of two macros whose names differ only by case, the one
    // typed exactly is chosen.
    for (size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].name == name) return index;
    }
    for (size_t index = 0; index < entries.size(); ++index) {
        if (namesEqualIgnoringCase(entries[index].name, name)) return index;
    }
    return std::nullopt;
}

// What the macro page reads from a macro file: an object with its events.
bool isMacroFile(const Json::Value& document)
{
    // Only the top-level shape is checked here; the events themselves are left to the store.
    return document.isObject() && document["Events"].isArray();
}

}  // namespace

void runMacros(const KeyboardCommand& command, KeyboardHost& host, CommandOutput& output)
{
    const std::string folder = host.dataFolder();
    if (folder.empty()) {
        output.fail("the user's data folder is unknown (no home folder)");
        return;
    }
    MacroStore store(folder);
    const std::vector<MacroEntry>& entries = store.loadList();

    if (command.kind == CommandKind::MacrosList) {
        for (const MacroEntry& entry : entries) output.printf("%s\n", entry.name.c_str());
        return;
    }
    if (command.kind == CommandKind::MacrosExport) {
        const std::string& name = command.operands[0];
        const std::string& path = command.operands[1];
        const std::optional<size_t> index = macroNamed(entries, name);
        if (!index) {
            std::vector<std::string> names;
            for (const MacroEntry& entry : entries) names.push_back(entry.name);
            output.usage(unknownNameMessage("macro", name, names));
        } else if (!store.exportMacro(*index, path)) {
            output.fail("cannot write " + quoted(path));
        } else {
            output.printf("macro %s written to %s\n", entries[*index].name.c_str(), path.c_str());
        }
        return;
    }

    // Any other command kind is handled as an import of the file named by the first operand.
    const std::string& path = command.operands[0];
    if (!isMacroFile(readjsonFile(path))) {
        output.fail(quoted(path) + " is not a macro file (a JSON object with \"Events\")");
        return;
    }
    // A full list is reported here, before the store is asked to import anything.
    if (entries.size() >= MacroStore::kMaxMacros) {
        output.fail("the macro list is full: it holds " + std::to_string(MacroStore::kMaxMacros) + " macros");
        return;
    }
    const std::string name = store.importMacro(path);
    // An empty name is how importMacro reports that nothing was added.
    if (name.empty()) {
        output.fail("the macro could not be added to the macro list");
        return;
    }
    // Only after a successful import, so the host never sees a change that did not happen.
    host.macroListChanged();
    output.printf("macro %s added\n", name.c_str());
}

}  // namespace norvane::commands

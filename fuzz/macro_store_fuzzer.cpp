// Feeds arbitrary bytes to the macro store twice: as the macro list "macro.config", and as the
// file of the only macro of a list that is in order. Reading must keep every list element in its
// place, a rename must change only that name, and saved events must read back unchanged.

#include "editors/macro_event.h"
#include "editors/macro_store.h"
#include "fuzz_work_folder.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace norvane;
    const std::string listFolder = fuzz::freshFolder("macro-list");
    fuzz::writeBytes(listFolder + "/macro.config", data, size);
    MacroStore list(listFolder);
    const std::vector<MacroEntry> entries = list.loadList();
    for (size_t index = 0; index < entries.size() && index < MacroStore::kMaxMacros; ++index) list.loadEvents(index);
    if (!entries.empty()) {
        const std::string name = "renamed macro";
        const MacroStore::RenameResult renamed = list.renameMacro(0, name);
        std::vector<MacroEntry> expected = entries;
        if (renamed == MacroStore::RenameResult::Renamed) expected[0].name = name;
        if (MacroStore(listFolder).loadList() != expected) std::abort();
    }

    const std::string eventsFolder = fuzz::freshFolder("macro-events");
    fuzz::writeText(eventsFolder + "/macro.config", R"({"MacroInfo":[{"MacroName":"m","Guid":"fuzz"}]})");
    fuzz::writeBytes(eventsFolder + "/fuzz.mac", data, size);
    MacroStore store(eventsFolder);
    store.loadList();
    const std::vector<MacroEvent> events = store.loadEvents(0);
    for (const MacroEvent& event : events) macroEventNameKey(event);
    if (macroImageEvents(events).size() != events.size()) std::abort();
    store.saveEvents(0, events);
    if (store.loadEvents(0) != events) std::abort();
    return 0;
}

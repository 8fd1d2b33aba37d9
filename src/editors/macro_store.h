#pragma once

#include "editors/macro_event.h"

#include <json/value.h>

#include <cstddef>
#include <string>
#include <vector>

namespace norvane {

// One macro of the list: the name shown to the user and the id that names its file.
struct MacroEntry {
    std::string name;  // "MacroName", unique in the list without regard to case
    std::string id;    // "Guid", the local time of creation; never changes

    friend bool operator==(const MacroEntry&, const MacroEntry&) = default;
};

// The macros of one keyboard: the list file "macro.config" and one file per macro (id + ".mac"),
// all in the keyboard's data folder. A key assigned to a macro stores the macro's position in the
// list, so the order of the list is kept exactly as the file holds it.
//
// A list or macro file that is damaged is kept aside when read and rebuilt by the next write. One
// that exists but cannot be read (no permission, not a regular file, too big) reads as empty, is
// reported for the user and is never written over: changes of the list are then refused.
class MacroStore {
public:
    static constexpr std::size_t kMaxMacros = 50;

    enum class RenameResult {
        Renamed,
        BlankName,  // empty or white space only: refused without a message
        NameTaken,  // another macro, or this one, already bears the name (ignoring case)
        NoSuchMacro,
        ListUnreadable,  // the list file exists but cannot be read, so it is not rewritten
    };

    explicit MacroStore(std::string folder);

    const std::vector<MacroEntry>& entries() const { return entries_; }

    // Reads the list file; a missing or malformed file gives an empty list.
    const std::vector<MacroEntry>& loadList();

    // Whether the last loadList found a list file that exists but cannot be read: the list is then
    // empty although the file may name macros that keys refer to.
    bool listUnreadable() const { return listUnreadable_; }

    // Appends "macro_n" with the smallest free n >= 1 and returns the name; empty when the list is
    // full or cannot be read. The macro gets no file until its events are saved.
    std::string addMacro();

    // Appends a copy of the macro file at path, named after the file (with "_1", "_1_2", ...
    // appended while the name is taken), and returns the name. Empty when the list is full or
    // cannot be read, or the file cannot be copied; nothing changes then.
    std::string importMacro(const std::string& path);

    RenameResult renameMacro(std::size_t index, const std::string& name);

    // Removes the macro and its file; later macros move down one place. Nothing happens when the
    // list file cannot be read or written.
    void deleteMacro(std::size_t index);

    // The macro's events in playing order; none for a macro without a (readable) file.
    std::vector<MacroEvent> loadEvents(std::size_t index) const;

    // Rewrites the macro's file with these events and the macro's current name and id.
    void saveEvents(std::size_t index, const std::vector<MacroEvent>& events) const;

    // Copies the macro's file unchanged to path; a macro without a file gives an empty file.
    // False when the copy could not be written.
    bool exportMacro(std::size_t index, const std::string& path) const;

    // A new macro id from the local clock.
    static std::string newMacroId();

private:
    std::string listPath() const;
    std::string macroPath(const MacroEntry& entry) const;
    bool nameTaken(const std::string& name) const;
    std::string unusedId() const;
    bool listWritable() const;
    void appendEntry(MacroEntry entry);
    bool writeList(Json::Value list) const;

    std::string folder_;
    std::vector<MacroEntry> entries_;
    bool listUnreadable_ = false;
};

}  // namespace norvane

#pragma once

#include "models/keyboard_commands/command_output.h"

#include <string>

namespace norvane {

class CMovantisKeyboardDevice;
class CommandChannel;
class ProfileList;

namespace commands {

// Where a command finds the keyboard and its stored files: norvane-ctl's own connection to the
// keyboard, or the running program's keyboard and the profile list of its window. The commands
// act only through this, so that they change the keyboard and the files in the same way in both.
class KeyboardHost {
public:
    virtual ~KeyboardHost() = default;

    // The keyboard's data folder (created when missing) and the program's folder (its "skin" and
    // "DefaultData"), each ending in "/"; empty when unknown.
    virtual std::string dataFolder() = 0;
    virtual std::string programFolder() = 0;

    // The command channel of the connected keyboard, opened; null, with the reason in output, when
    // no keyboard can be reached.
    virtual CommandChannel* commandChannel(CommandOutput& output) = 0;
    // The keyboard's device object, synchronised with the keyboard and holding the selected
    // profile; null, with the reason in output, when no keyboard can be reached.
    virtual CMovantisKeyboardDevice* keyboard(CommandOutput& output) = 0;

    // The keyboard's profiles as the profile list file holds them (created when missing).
    virtual const ProfileList& profiles() = 0;
    // Selects the profile at the index, in the list file and wherever the list is shown. False
    // for an index outside the list.
    virtual bool selectProfile(int index) = 0;
    // Appends a profile file to the list under a new id (named after the file), in the list file
    // and wherever the list is shown; the selection stays. False when it could not be added.
    virtual bool importProfile(const std::string& path) = 0;
    // The macro list file changed: whatever shows the macros reads it again.
    virtual void macroListChanged() {}
};

}  // namespace commands
}  // namespace norvane

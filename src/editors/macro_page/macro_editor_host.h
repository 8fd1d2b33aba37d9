#pragma once

#include "editors/macro_recorder.h"

#include <QString>

#include <cstddef>

namespace norvane {

// What the macro list did, for those who show the list or use its indices.
enum class MacroListChange {
    Added,             // a macro added or imported at the end
    Renamed,           // a macro renamed; key labels that name it change
    Deleted,           // a macro deleted; later macros moved one place down
    DeletedFromKeys,   // the same, and keys of the current profile changed with it
};

// What the macro editor of a device page needs of the window around it: the message boxes, the
// file dialogs, the desktop input for a recording, and the device's key assignments, which refer
// to macros by their place in the list. Every call comes from the UI thread.
class MacroEditorHost {
public:
    virtual ~MacroEditorHost() = default;

    // A question and a notice, by text key; confirm is true when the user accepted.
    virtual bool confirm(const QString& textKey) = 0;
    virtual void notice(const QString& textKey) = 0;
    // The file dialogs for macro files ("Macro Files(*.mac)"); empty when the user cancelled.
    virtual QString openMacroFile() = 0;
    virtual QString saveMacroFile() = 0;

    // From now on the desktop's keys and mouse buttons go to this editor's recorders of the
    // placement, and the user cannot switch device or profile. False, after the user was told,
    // when the keyboard cannot be taken (another program holds it).
    virtual bool startRecording(RecordPlacement placement) = 0;
    // Gives the desktop's input back and lets the user switch again.
    virtual void stopRecording() = 0;

    // Whether a key of the current profile is assigned the macro at this index.
    virtual bool macroInUse(std::size_t index) = 0;
    // The macro at this index is about to leave the list: the key assignments of every profile
    // of the device follow it (see renumberMacroAssignments). True when the current profile's
    // keys changed.
    virtual bool removeMacroAssignments(std::size_t index) = 0;
    // The macro list changed; with DeletedFromKeys the current profile goes to the device again.
    virtual void macroListChanged(MacroListChange change) = 0;
};

}  // namespace norvane

#pragma once

#include "editors/hook_events.h"

namespace norvane {

// How much of the desktop's input the hooks see.
enum class CaptureScope {
    Desktop,        // every key and button of the whole desktop
    FocusedWindow,  // only while a window of this program has the focus
};

// Where a desktop input source delivers what it sees, on the UI thread, in the order it happened.
class DesktopInputSink {
public:
    virtual ~DesktopInputSink() = default;
    // True when the key goes on to the desktop (the lock keys); a source that can keep a key
    // from the desktop one key at a time does so when this is false.
    virtual bool onKey(const InputKeyEvent& event) = 0;
    virtual void onButton(const InputButtonEvent& event) = 0;
};

// The keys and mouse buttons of the desktop, for the input hooks. One source serves the whole
// process; its calls and its deliveries all happen on the UI thread.
class DesktopInput {
public:
    virtual ~DesktopInput() = default;

    virtual CaptureScope scope() const = 0;

    // Takes the keyboard: from now on every key goes to the sink and reaches no other program
    // and no window of this one; Caps Lock, Num Lock and Scroll Lock keep working. False, with
    // nothing taken, when another program holds the keyboard or the desktop cannot be reached.
    virtual bool takeKeys() = 0;
    // Gives the keyboard back to the desktop; nothing happens when it was not taken.
    virtual void releaseKeys() = 0;

    // Starts or stops reporting mouse button presses and releases to the sink. The buttons keep
    // working everywhere, this program's windows included.
    virtual void watchButtons(bool watch) = 0;
};

// The source of this process, made on first use: the whole desktop on an X11 session, else only
// this program's windows.
DesktopInput& sharedDesktopInput();

}  // namespace norvane

/*
 * Opens its own connection to the X server and reads the core keyboard's locked modifiers through
 * XKB. Caps Lock comes from the Lock modifier, and Num Lock from whatever modifiers the Num_Lock
 * keysym maps to.
 */
#include "x11_lock_state.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace norvane::test {

std::optional<LockState> readLockState()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return std::nullopt;
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    const unsigned numLockMask = XkbKeysymToModifiers(display, XK_Num_Lock);
    XCloseDisplay(display);
    return LockState{(state.locked_mods & LockMask) != 0, numLockMask != 0 && (state.locked_mods & numLockMask) != 0};
}

}  // namespace norvane::test

#pragma once

#include "editors/hook_events.h"

namespace norvane {

// The hook procedures the shared desktop input delivers to: keys to the keyboard hook (true when
// the key goes on to the desktop), buttons to the mouse hook.
bool deliverHookedKey(const InputKeyEvent& event);
void deliverHookedButton(const InputButtonEvent& event);

}  // namespace norvane

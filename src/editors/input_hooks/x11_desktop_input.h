#pragma once

#include "editors/input_hooks/desktop_input.h"

#include <memory>

namespace norvane {

// The desktop input of an X11 session: XInput2 raw key and button events on the root window of a
// connection of its own, which see the whole desktop, and an active keyboard grab on that root
// window while keys are taken. Null when there is no X display with XInput2 to reach.
std::unique_ptr<DesktopInput> openX11DesktopInput(DesktopInputSink& sink);

}  // namespace norvane

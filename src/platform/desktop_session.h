#pragma once

namespace norvane {

// Whether the desktop session is a Wayland one. Such a session shows an X11 client only what
// reaches its own X windows: neither the whole desktop's input nor the window in front.
bool isWaylandSession();

}  // namespace norvane

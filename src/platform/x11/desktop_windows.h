#pragma once

#include "platform/active_application.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace norvane {

// The windows of the desktop, as far as an X11 desktop shows them to any client: which one is
// active, and which applications have windows. A Wayland session shows neither (see
// isWaylandSession), and a build without the X client library has no X11 side at all.

// Follows the active window with a connection and a thread of its own: the thread sleeps until the
// window manager changes the root window's _NET_ACTIVE_WINDOW, so that it costs nothing while the
// active window stays. Ending the watch sets the thread's stop event and waits for it.
class ActiveWindowWatch {
public:
    // Called on the watch's thread with the application of the window that became active (an
    // empty one when no window is, or the window is gone), once at the start and then at every
    // change of the active window; never twice in a row for the same window.
    using Listener = std::function<void(const ActiveApplication&)>;

    // Null when no X11 desktop can be reached.
    static std::unique_ptr<ActiveWindowWatch> start(Listener listener);
    virtual ~ActiveWindowWatch() = default;

protected:
    ActiveWindowWatch() = default;
};

// A window icon as 32-bit ARGB pixels (not premultiplied), row by row.
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

struct ApplicationWindow {
    ActiveApplication application;
    WindowIcon icon;  // empty when the window has none
};

// One entry per application (by its name) with a window on the desktop now, sorted by name,
// without this program's own windows; the icon is the first window's. Empty without an X11
// desktop. Asks the server for each window, so it is meant for a user's request, not a loop.
std::vector<ApplicationWindow> applicationsWithWindows();

}  // namespace norvane

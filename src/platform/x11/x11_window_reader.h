#pragma once

#include "platform/x11/desktop_windows.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norvane {

// One connection to the X server of $DISPLAY and what the desktop's windows say through their
// properties. Replies are checked: a window that goes away between two requests reads as a window
// without properties, never as an error that ends the program (as Xlib's default handler would).
// Used by one thread at a time.
class X11WindowReader {
public:
    // Null when no server can be reached.
    static std::unique_ptr<X11WindowReader> connect();
    ~X11WindowReader();
    X11WindowReader(const X11WindowReader&) = delete;
    X11WindowReader& operator=(const X11WindowReader&) = delete;

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }
    xcb_atom_t activeWindowAtom() const { return activeWindow_; }
    // False once the server has closed the connection.
    bool connected() const;

    // The root window's _NET_ACTIVE_WINDOW; XCB_NONE when unset.
    xcb_window_t activeWindow() const;
    // The window manager's _NET_CLIENT_LIST; without one (no window manager), the mapped children
    // of the root window. At most kMaxWindows.
    std::vector<xcb_window_t> clientWindows() const;

    // The application of a window: the program of its _NET_WM_PID when the window's
    // WM_CLIENT_MACHINE is this machine (or unset), and its WM_CLASS names.
    ActiveApplication applicationOf(xcb_window_t window) const;
    // The window's _NET_WM_ICON picture nearest to size pixels square (the smallest not smaller,
    // else the largest); empty when it has none.
    WindowIcon iconOf(xcb_window_t window, int size) const;

    static constexpr size_t kMaxWindows = 512;

private:
    X11WindowReader() = default;
    xcb_atom_t internAtom(const char* name) const;
    // The property's raw value when it has the format (8, 16 or 32 bits) and the type (any type
    // for XCB_ATOM_ANY); at most maxBytes of it.
    std::optional<std::vector<uint8_t>> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint8_t format,
                                                 uint32_t maxBytes) const;
    std::vector<uint32_t> cardinals(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint32_t maxCount) const;

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t activeWindow_ = XCB_NONE;
    xcb_atom_t clientList_ = XCB_NONE;
    xcb_atom_t processId_ = XCB_NONE;
    xcb_atom_t icon_ = XCB_NONE;
    std::string hostName_;
};

}  // namespace norvane

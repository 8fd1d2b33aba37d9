// An application for the application link tests: a small window with the class names given
// (WM_CLASS instance and class), the process id (_NET_WM_PID, left out with --no-pid), this
// machine's name, and an icon (_NET_WM_ICON: a disc in a colour taken from the class name). It
// prints "window <id>" once the window is mapped and ends when its standard input closes.
//   test_application_window [--no-pid] INSTANCE CLASS
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A 32 x 32 disc on a transparent ground, as _NET_WM_ICON wants it: width, height, then ARGB pixels.
std::vector<long> discIcon(const char* name)
{
    unsigned long hash = 5381;
    for (const char* c = name; *c != '\0'; ++c) hash = hash * 33 + static_cast<unsigned char>(*c);
    const long colour = static_cast<long>(0xFF404040u | (hash & 0xBFBFBFu));
    constexpr int kSide = 32;
    std::vector<long> icon{kSide, kSide};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int dx = 2 * x + 1 - kSide;
            const int dy = 2 * y + 1 - kSide;
            icon.push_back(dx * dx + dy * dy <= (kSide - 2) * (kSide - 2) ? colour : 0);
        }
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv)
{
    int next = 1;
    const bool withPid = !(argc > next && std::strcmp(argv[next], "--no-pid") == 0);
    if (!withPid) ++next;
    if (argc != next + 2) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 200, 100, 0, 0,
                                              WhitePixel(display, DefaultScreen(display)));
    XClassHint classHint{argv[next], argv[next + 1]};
    XSetClassHint(display, window, &classHint);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    XTextProperty machine{reinterpret_cast<unsigned char*>(host), XA_STRING, 8, std::strlen(host)};
    XSetWMClientMachine(display, window, &machine);
    if (withPid) {
        const long pid = getpid();
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
    }
    const std::vector<long> icon = discIcon(argv[next + 1]);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(icon.data()), static_cast<int>(icon.size()));
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event; XNextEvent(display, &event) == 0 && event.type != MapNotify;) {
    }
    XSync(display, False);
    std::printf("window %lu\n", window);
    std::fflush(stdout);

    pollfd sources[2] = {{ConnectionNumber(display), POLLIN, 0}, {0, POLLIN, 0}};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        if (poll(sources, 2, -1) < 0 || (sources[1].revents & (POLLIN | POLLHUP)) != 0) break;
    }
    XCloseDisplay(display);
    return 0;
}

// Another X client for the desktop tests: a 400 x 300 window at the top left corner of the screen
// that takes the input focus and prints every key and button event it receives, one line each:
//   ready | grab <status> | key press <keycode> | key release <keycode> | button press <n> <x> <y>
//   | button release <n> <x> <y>
// With --grab it also grabs the keyboard, as a program holding it would. It ends when its
// standard input closes.
#include <X11/Xlib.h>

#include <poll.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool grab = argc > 1 && std::strcmp(argv[1], "--grab") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    const Window root = DefaultRootWindow(display);
    const Window window = XCreateSimpleWindow(display, root, 0, 0, 400, 300, 0, 0, WhitePixel(display, DefaultScreen(display)));
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event; XNextEvent(display, &event) == 0 && event.type != MapNotify;) {
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    if (grab) std::printf("grab %d\n", XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime));
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    pollfd sources[2] = {{ConnectionNumber(display), POLLIN, 0}, {0, POLLIN, 0}};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress || event.type == KeyRelease) {
                std::printf("key %s %u\n", event.type == KeyPress ? "press" : "release", event.xkey.keycode);
            } else if (event.type == ButtonPress || event.type == ButtonRelease) {
                std::printf("button %s %u %d %d\n", event.type == ButtonPress ? "press" : "release", event.xbutton.button,
                            event.xbutton.x_root, event.xbutton.y_root);
            }
            std::fflush(stdout);
        }
        if (poll(sources, 2, -1) < 0 || (sources[1].revents & (POLLIN | POLLHUP)) != 0) break;
    }
    XCloseDisplay(display);
    return 0;
}

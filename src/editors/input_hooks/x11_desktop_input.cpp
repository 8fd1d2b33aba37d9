#include "editors/input_hooks/x11_desktop_input.h"

#include "platform/debug_log.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <xcb/xproto.h>

#include <optional>

namespace norvane {
namespace {

// X key codes are evdev codes + 8 on every server that takes its input from evdev or libinput.
constexpr int kEvdevKeycodeOffset = 8;

// Grabbing the keyboard makes the server send the focused window a FocusOut in grab mode. Qt
// would take that as the window losing the focus and end the capture the grab was made for; the
// low-level hooks this replaces leave the focus alone, so Qt does not get to see it while the
// grab is held. A focus change the user makes meanwhile (mode WhileGrabbed) still arrives.
class GrabFocusFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_FOCUS_OUT) return false;
        return static_cast<const xcb_focus_out_event_t*>(message)->mode == XCB_NOTIFY_MODE_GRAB;
    }
};

std::optional<MouseButton> buttonOf(int xButton)
{
    switch (xButton) {
    case 1: return MouseButton::Left;
    case 2: return MouseButton::Middle;
    case 3: return MouseButton::Right;
    case 8: return MouseButton::Back;
    case 9: return MouseButton::Forward;
    default: return std::nullopt;  // 4..7 are the wheel
    }
}

class X11DesktopInput final : public DesktopInput {
public:
    explicit X11DesktopInput(DesktopInputSink& sink) : sink_(sink) {}
    ~X11DesktopInput() override
    {
        keysTaken_ = buttonsWatched_ = false;
        setFocusFilter(false);
        close();
    }

    // Whether a connection can be made to a server with XInput 2.2.
    bool reachable()
    {
        if (!open()) return false;
        close();
        return true;
    }

    CaptureScope scope() const override { return CaptureScope::Desktop; }

    bool takeKeys() override
    {
        if (keysTaken_) return true;
        if (!open()) return false;
        keysTaken_ = true;
        select();
        setFocusFilter(true);
        // Caps Lock, Num Lock and Scroll Lock need nothing here: the server applies a key's lock
        // action to its keyboard state (and lights) before it delivers the key to the grab.
        const int status = XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync, CurrentTime);
        dispatchLater();
        if (status == GrabSuccess) return true;
        debugLogf("keyboard grab refused: %d", status);
        keysTaken_ = false;
        setFocusFilter(false);
        select();
        closeWhenIdle();
        return false;
    }

    void releaseKeys() override
    {
        if (!keysTaken_) return;
        keysTaken_ = false;
        XUngrabKeyboard(display_, CurrentTime);
        select();
        setFocusFilter(false);
        closeWhenIdle();
    }

    void watchButtons(bool watch) override
    {
        if (watch == buttonsWatched_) return;
        if (watch && !open()) return;
        buttonsWatched_ = watch;
        select();
        closeWhenIdle();
    }

private:
    bool open()
    {
        if (display_ != nullptr) return true;
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) return false;
        int event = 0;
        int error = 0;
        int major = 2;
        int minor = 2;
        if (!XQueryExtension(display_, "XInputExtension", &xiOpcode_, &event, &error) ||
            XIQueryVersion(display_, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) {
            close();
            return false;
        }
        notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { dispatch(); });
        return true;
    }

    void close()
    {
        if (display_ == nullptr) return;
        notifier_.reset();
        XCloseDisplay(display_);
        display_ = nullptr;
    }

    // The connection lives while anything is taken or watched. A receiver may end the capture
    // while its event is being dispatched; the connection then closes once the dispatch is over.
    void closeWhenIdle()
    {
        if (!keysTaken_ && !buttonsWatched_ && !dispatching_) close();
    }

    void select()
    {
        unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
        if (keysTaken_) {
            XISetMask(mask, XI_RawKeyPress);
            XISetMask(mask, XI_RawKeyRelease);
        }
        if (buttonsWatched_) {
            XISetMask(mask, XI_RawButtonPress);
            XISetMask(mask, XI_RawButtonRelease);
        }
        // The physical (slave) devices' events: the server keeps a master keyboard's raw events from
        // the client that grabbed it. Each event also comes again from its master, which
        // dispatch() skips, so every key and button is seen once.
        XIEventMask events{XIAllDevices, static_cast<int>(sizeof mask), mask};
        XISelectEvents(display_, DefaultRootWindow(display_), &events, 1);
        XFlush(display_);
    }

    void setFocusFilter(bool on)
    {
        QCoreApplication* application = QCoreApplication::instance();
        const bool wanted = on && application != nullptr && QGuiApplication::platformName() == QLatin1String("xcb");
        if (wanted == focusFilterInstalled_) return;
        if (wanted) {
            application->installNativeEventFilter(&focusFilter_);
        } else if (application != nullptr) {
            application->removeNativeEventFilter(&focusFilter_);
        }
        focusFilterInstalled_ = wanted;
    }

    // A reply read by one of our own requests can leave events in Xlib's queue that the socket
    // will not announce again.
    void dispatchLater()
    {
        if (display_ != nullptr && XEventsQueued(display_, QueuedAlready) > 0) {
            QTimer::singleShot(0, notifier_.get(), [this] { dispatch(); });
        }
    }

    void dispatch()
    {
        dispatching_ = true;
        while (display_ != nullptr && XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            XGenericEventCookie& cookie = event.xcookie;
            if (cookie.type != GenericEvent || cookie.extension != xiOpcode_ || !XGetEventData(display_, &cookie)) continue;
            const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
            const bool fromItsSource = raw->deviceid == raw->sourceid;
            const int detail = raw->detail;
            const auto time = static_cast<uint32_t>(raw->time);
            XFreeEventData(display_, &cookie);
            if (fromItsSource) deliver(cookie.evtype, detail, time);
        }
        dispatching_ = false;
        closeWhenIdle();
    }

    void deliver(int type, int detail, uint32_t time)
    {
        switch (type) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
            if (keysTaken_ && detail >= kEvdevKeycodeOffset) {
                sink_.onKey({static_cast<uint16_t>(detail - kEvdevKeycodeOffset), type == XI_RawKeyPress, time});
            }
            break;
        case XI_RawButtonPress:
        case XI_RawButtonRelease:
            if (const std::optional<MouseButton> button = buttonOf(detail); button && buttonsWatched_) {
                // Raw events carry no position; the pointer is asked for it as the event is taken.
                Window root = 0;
                Window child = 0;
                int rootX = 0;
                int rootY = 0;
                int windowX = 0;
                int windowY = 0;
                unsigned int modifiers = 0;
                XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &windowX, &windowY, &modifiers);
                sink_.onButton({*button, type == XI_RawButtonPress, rootX, rootY});
            }
            break;
        default:
            break;
        }
    }

    DesktopInputSink& sink_;
    Display* display_ = nullptr;
    int xiOpcode_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    GrabFocusFilter focusFilter_;
    bool focusFilterInstalled_ = false;
    bool keysTaken_ = false;
    bool buttonsWatched_ = false;
    bool dispatching_ = false;
};

}  // namespace

std::unique_ptr<DesktopInput> openX11DesktopInput(DesktopInputSink& sink)
{
    auto input = std::make_unique<X11DesktopInput>(sink);
    if (!input->reachable()) return nullptr;
    return input;
}

}  // namespace norvane

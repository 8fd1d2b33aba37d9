/*
 * Connects to the X server only when the session is not Wayland and DISPLAY is set. The watch
 * subscribes to property changes on the root window. Its worker thread then cycles through three
 * steps: drain the queued events, report the active window when _NET_ACTIVE_WINDOW changed, and
 * sleep in poll on the X connection and the stop event. applicationsWithWindows opens a connection
 * of its own for a single pass over the client windows.
 */
#include "platform/x11/desktop_windows.h"

#include "platform/debug_log.h"
#include "platform/desktop_session.h"
#include "platform/worker_thread.h"
#include "platform/x11/x11_window_reader.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>

namespace norvane {
namespace {

// stop waits this long for the watch thread, then joins it anyway.
constexpr uint32_t kWatchStopLimitMs = 1000;
// The size of the icons the application list shows.
constexpr int kListIconSize = 32;

std::unique_ptr<X11WindowReader> connectToDesktop()
{
    if (isWaylandSession()) return nullptr;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return nullptr;
    return X11WindowReader::connect();
}

class X11ActiveWindowWatch final : public ActiveWindowWatch {
public:
    X11ActiveWindowWatch(std::unique_ptr<X11WindowReader> reader, Listener listener)
        : reader_(std::move(reader)), listener_(std::move(listener))
    {
        // Only the root window's own property changes are asked for; the active window's are not.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(reader_->connection(), reader_->root(), XCB_CW_EVENT_MASK, &mask);
        // Flushed before the thread starts, so the subscription reaches the server before the
        // first look at the active window.
        xcb_flush(reader_->connection());
        thread_.start([this](Event& stop) { run(stop); });
    }

    ~X11ActiveWindowWatch() override
    {
        // The thread uses the connection until it ends; the reader closes it afterwards.
        thread_.stop();
    }

private:
    void run(Event& stop)
    {
        xcb_connection_t* connection = reader_->connection();
        // Starts true so that the first pass reports the window that is active at the start.
        bool changed = true;
        while (!stop.isSet()) {
            // Events the replies of the last look left queued come first, then what the socket holds.
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                // The mask drops the high bit X sets on events sent by another client, so such
                // notifications count too.
                if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                    const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                    if (property->atom == reader_->activeWindowAtom()) changed = true;
                }
                std::free(event);
            }
            if (!reader_->connected()) {
                debugLog("active window watch: the X server closed the connection");
                return;
            }
            if (changed) {
                changed = false;
                report(reader_->activeWindow());
                // Goes back to draining, because the round trips of this look may have queued
                // events that poll would not report.
                continue;
            }
            pollfd sources[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {stop.fd(), POLLIN, 0}};
            // Interrupted waits are retried; any other poll failure ends the thread.
            if (::poll(sources, 2, -1) < 0 && errno != EINTR) return;
        }
    }

    void report(xcb_window_t window)
    {
        // reported_ keeps the first report from being swallowed: with no active window at the
        // start, window is XCB_NONE, which equals lastWindow_'s initial value.
        if (reported_ && window == lastWindow_) return;
        reported_ = true;
        lastWindow_ = window;
        listener_(reader_->applicationOf(window));
    }

    std::unique_ptr<X11WindowReader> reader_;
    Listener listener_;
    bool reported_ = false;
    xcb_window_t lastWindow_ = XCB_NONE;
    WorkerThread thread_{kWatchStopLimitMs};
};

}  // namespace

std::unique_ptr<ActiveWindowWatch> ActiveWindowWatch::start(Listener listener)
{
    std::unique_ptr<X11WindowReader> reader = connectToDesktop();
    if (!reader) return nullptr;
    return std::make_unique<X11ActiveWindowWatch>(std::move(reader), std::move(listener));
}

std::vector<ApplicationWindow> applicationsWithWindows()
{
    std::vector<ApplicationWindow> applications;
    const std::unique_ptr<X11WindowReader> reader = connectToDesktop();
    if (!reader) return applications;
    std::set<std::string> names;
    for (xcb_window_t window : reader->clientWindows()) {
        ActiveApplication application = reader->applicationOf(window);
        const std::string name = application.name();
        // Skips this program's windows, nameless ones and any name already seen, so the first
        // window of each name supplies the icon.
        if (application.ownProgram || name.empty() || !names.insert(name).second) continue;
        applications.push_back({std::move(application), reader->iconOf(window, kListIconSize)});
    }
    // Names are unique by this point, so the unstable sort still gives a fixed order.
    std::sort(applications.begin(), applications.end(),
              [](const ApplicationWindow& first, const ApplicationWindow& second) { return first.application.name() < second.application.name(); });
    return applications;
}

}  // namespace norvane

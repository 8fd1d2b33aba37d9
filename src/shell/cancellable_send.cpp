#include "shell/cancellable_send.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>

namespace norvane {
namespace {

// Sets its event when the last copy goes: when the queued call has run, or when it was dropped
// unrun with the application, so that the sender never waits for nothing.
struct HandledSignal {
    explicit HandledSignal(std::shared_ptr<Event> handled) : event(std::move(handled)) {}
    HandledSignal(const HandledSignal&) = delete;
    HandledSignal& operator=(const HandledSignal&) = delete;
    ~HandledSignal() { event->set(); }
    std::shared_ptr<Event> event;
};

}  // namespace

bool sendUnlessStopped(ui::WindowId window, int message, intptr_t wParam, intptr_t lParam, Event& stop)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (stop.isSet() || application == nullptr) return false;
    auto handled = std::make_shared<Event>(Event::Reset::Manual);
    auto signal = std::make_shared<HandledSignal>(handled);
    QMetaObject::invokeMethod(
        application, [signal, window, message, wParam, lParam] { ui::Window::sendTo(window, message, wParam, lParam); },
        Qt::QueuedConnection);
    signal.reset();
    return Event::waitAny({&stop, handled.get()}, kInfinite) == 1;
}

}  // namespace norvane

#include "shell/device_scan_messenger.h"

#include "shell/shell_messages.h"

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

DeviceScanMessenger::DeviceScanMessenger(ui::WindowId window, int instanceMessage, Event& stop)
    : window_(window), instanceMessage_(instanceMessage), stop_(stop)
{
}

bool DeviceScanMessenger::interfaceArrived(size_t slot)
{
    return send(WM_DEVICE_ADD_MSG, slot);
}

bool DeviceScanMessenger::interfaceRemoved(size_t slot)
{
    return send(WM_DEVICE_REMOVE_MSG, slot);
}

void DeviceScanMessenger::firstPassDone()
{
    ui::Window::postTo(window_, instanceMessage_);
}

void DeviceScanMessenger::interfacesDenied(const std::vector<std::string>&)
{
    // The paths are in the scan's debug lines; the window only has to tell the user what to do.
    ui::Window::postTo(window_, WM_DEVICE_ACCESS_DENIED_MSG);
}

bool DeviceScanMessenger::send(int message, size_t slot)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (stop_.isSet() || application == nullptr) return false;
    auto handled = std::make_shared<Event>(Event::Reset::Manual);
    auto signal = std::make_shared<HandledSignal>(handled);
    QMetaObject::invokeMethod(
        application,
        [signal, window = window_, message, slot] { ui::Window::sendTo(window, message, static_cast<intptr_t>(slot)); },
        Qt::QueuedConnection);
    signal.reset();
    return Event::waitAny({&stop_, handled.get()}, kInfinite) == 1;
}

}  // namespace norvane

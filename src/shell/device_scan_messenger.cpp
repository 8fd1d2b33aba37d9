#include "shell/device_scan_messenger.h"

#include "shell/cancellable_send.h"
#include "shell/shell_messages.h"

namespace norvane {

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
    return sendUnlessStopped(window_, message, static_cast<intptr_t>(slot), 0, stop_);
}

}  // namespace norvane

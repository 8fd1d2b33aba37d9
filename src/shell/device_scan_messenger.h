#pragma once

#include "platform/event.h"
#include "shell/device_scan.h"
#include "ui/window.h"

namespace norvane {

// The device scan's reports as messages to the main window: an arrival or a removal is sent as
// WM_DEVICE_ADD_MSG or WM_DEVICE_REMOVE_MSG with the slot index, and the scan waits until the
// window has handled it; the end of the first pass is posted as MSG_INSTANCE, interfaces the user
// may not open as WM_DEVICE_ACCESS_DENIED_MSG.
// A send also ends when the scan's stop event is set (sendUnlessStopped).
class DeviceScanMessenger final : public DeviceScanReports {
public:
    DeviceScanMessenger(ui::WindowId window, int instanceMessage, Event& stop);

    bool interfaceArrived(size_t slot) override;
    bool interfaceRemoved(size_t slot) override;
    void firstPassDone() override;
    void interfacesDenied(const std::vector<std::string>& paths) override;

private:
    bool send(int message, size_t slot);

    ui::WindowId window_;
    int instanceMessage_;
    Event& stop_;
};

}  // namespace norvane

#pragma once

#include <cstdint>

namespace norvane {

// The timers of a device's entry in the device list; each fires once per arming, on the
// user-interface thread, and its handler drives the device object.
enum DeviceTimer : int {
    kFrameTimer = 1000,          // RenderFrame, armed when the frame or what shows it changed
    kConnectTimer = 1001,        // SyncOnConnect, 500 ms after the link was opened
    kDeviceEventTimer = 1002,    // SyncOnDeviceEvent, armed by the event threads
    kStatusTimer = 1005,         // RefreshStatus, every 5000 ms for devices with status
    kPageRefreshTimer = 1006,    // RefreshPage, armed by the event threads when the keyboard
                                 // switched its onboard profile: the page is the UI thread's
    kReceiverOnlineTimer = 1007, // shows or hides the entry by IsReceiverLinkUp, every 3000 ms
};

// How long a change of the colour frame waits before the frame timer shows it: the picture is
// redrawn at most 20 times a second on either link, since drawing the device's picture costs far
// more than computing a frame.
constexpr uint32_t kPictureFramePeriodMs = 50;
// Frames streamed to the keyboard: at most one every 10 ms on the direct link and every 50 ms
// through the receiver.
constexpr uint32_t kDirectFramePeriodMs = 10;
constexpr uint32_t kReceiverFramePeriodMs = 50;

// A device's entry in the main window's device list, as the device object reaches it.
class DeviceListEntry {
public:
    virtual ~DeviceListEntry() = default;

    // Arms the timer to fire once after delayMs on the user-interface thread, replacing a pending
    // arming of the same timer. Called from the user-interface thread and from the device's event
    // threads, so the implementation must be thread-safe (a queued call to the UI thread, say).
    virtual void armTimer(int timerId, uint32_t delayMs) = 0;
};

}  // namespace norvane

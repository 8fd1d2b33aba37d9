#pragma once

#include "editors/shared_light_effect.h"
#include "platform/event.h"

#include <mutex>
#include <vector>

namespace norvane {

class CMovantisUSBDevice;
class DeviceList;
class WorkerSlots;

// One lighting effect shared in step by the connected devices. "deng_same_mode" gives every
// connected device the effect of the device on screen and makes it follow the shared effect (the
// `lightingPaused` flag of its command channel, which keeps its own lighting engine quiet); the
// window's shared-lighting thread then computes one frame at a time and writes it to every light
// zone of every device that follows. The thread sleeps between frames and waits for the next
// copy while no device follows.
class SharedLighting {
public:
    static constexpr int kWorkerSlot = 8;

    explicit SharedLighting(DeviceList& devices);

    // Starts the thread (syncLightThread) in its worker slot; it ends when the slot's stop event is
    // set.
    void start(WorkerSlots& workers);

    // "deng_same_mode" on the active device: its effect becomes the shared effect and every
    // connected device (keyboards first, then mice, mouse pads and headsets) follows it with its
    // own mode for the effect, stored, applied and shown on its lighting page. False, with nothing
    // changed, when there is no active device or its mode has no counterpart.
    bool copyEffectToAll(CMovantisUSBDevice* active);

    // The number of connected devices changed: their lighting pages offer the shared effect only
    // while more than one is connected. (The device list stops every device following when one or
    // none is left.)
    void connectedItemsChanged(int connected);

    SharedEffect effect() const;

private:
    // The devices that may follow, in the order frames go to them: mice, mouse pads, headsets,
    // keyboards.
    std::vector<CMovantisUSBDevice*> frameOrder() const;
    void run(Event& stop);

    DeviceList& devices_;
    mutable std::mutex mutex_;
    SharedEffect effect_;
    std::vector<CMovantisUSBDevice*> followers_;
    // Set when devices may have begun to follow.
    Event wake_{Event::Reset::Automatic};
};

}  // namespace norvane

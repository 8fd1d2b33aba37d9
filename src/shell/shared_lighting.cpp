/*
 * Copies the active device's lighting effect to every connected device and drives a worker thread
 * that paints the shared effect's frames onto the devices that follow it. copyEffectToAll stores
 * the effect and the follower list under mutex_, pauses each device's own lighting and sets wake_.
 * On each frame, run() reads both values under the same mutex and keeps only the followers that
 * are still paused. It then sleeps until the next frame is due or until it is stopped. When no
 * follower is paused, the thread blocks on wake_ and the stop event instead of computing frames.
 */
#include "shell/shared_lighting.h"

#include "controls/device_option_ui.h"
#include "editors/light_pages/light_control_ui.h"
#include "models/movantis_usb_device.h"
#include "platform/debug_log.h"
#include "shell/device_list.h"
#include "shell/device_pages/device_page_ui.h"
#include "shell/worker_slots.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

namespace norvane {
namespace {

using Clock = std::chrono::steady_clock;

// Kinds in the order they take the effect; frames go in the order of the second list.
constexpr std::array<DeviceKind, 4> kCopyOrder{DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::MousePad, DeviceKind::Headset};
// Both lists hold the same four kinds; only their order differs.
constexpr std::array<DeviceKind, 4> kFrameOrder{DeviceKind::Mouse, DeviceKind::MousePad, DeviceKind::Headset, DeviceKind::Keyboard};

// A receiver counts as the device it serves, so a keyboard connected through a receiver sorts with
// the keyboards.
DeviceKind directKind(DeviceKind kind)
{
    if (kind == DeviceKind::KeyboardReceiver) return DeviceKind::Keyboard;
    if (kind == DeviceKind::MouseReceiver) return DeviceKind::Mouse;
    return kind;
}

// The devices whose selector items show them connected, ordered by the kinds given.
std::vector<CMovantisUSBDevice*> connectedInOrder(const DeviceListSelector& selector, const std::array<DeviceKind, 4>& order)
{
    std::vector<CMovantisUSBDevice*> devices;
    // The whole list is scanned for each kind, so devices keep their list order within a kind;
    // hidden items and items without a device are skipped.
    for (DeviceKind kind : order) {
        for (int index = 0; index < selector.itemCount(); ++index) {
            const CDeviceOptionUI* item = selector.item(index);
            if (item == nullptr || !item->isVisible() || item->device() == nullptr) continue;
            if (directKind(item->device()->Kind()) == kind) devices.push_back(item->device());
        }
    }
    return devices;
}

}  // namespace

SharedLighting::SharedLighting(DeviceList& devices) : devices_(devices) {}

void SharedLighting::start(WorkerSlots& workers)
{
    workers.start(kWorkerSlot, [this](Event& stop) { run(stop); });
}

bool SharedLighting::copyEffectToAll(CMovantisUSBDevice* active)
{
    // Nothing is stored when the device is null or when its kind and lighting have no shared
    // effect.
    if (active == nullptr) return false;
    const LightInfo source = active->LightSettings();
    const std::optional<SharedEffect> effect = sharedEffectOf(active->Kind(), source);
    if (!effect) return false;
    {
        std::lock_guard lock(mutex_);
        effect_ = *effect;
    }
    for (CMovantisUSBDevice* device : connectedInOrder(devices_.selector(), kCopyOrder)) {
        // A device whose kind has no mode for this effect type is skipped and stays unpaused, so
        // the thread never paints it.
        const std::optional<uint8_t> mode = sharedEffectModeOf(device->Kind(), effect->type);
        if (!mode) continue;
        // Pausing quiets the device's own lighting engine, and the thread paints only paused
        // devices.
        device->commandChannel().setLightingPaused(true);
        // Each device gets the source record with only selectItem replaced by its own mode.
        LightInfo record = source;
        record.selectItem = *mode;
        device->SetLightSettings(record);
        if (CDevicePageUI* page = devices_.pageOf(device)) {
            if (CLightControlUI* editor = page->lightEditor()) editor->showLightInfo(record);
        }
        device->SaveProfile();
        device->ApplyLightSettings();
        device->WriteSettings(0, 0);
    }
    {
        std::lock_guard lock(mutex_);
        // The follower list is built after the loop, in frame order, and holds every connected
        // device; run() filters out the ones that are not paused.
        followers_ = frameOrder();
    }
    // wake_ resets itself when it wakes the thread, so each copy wakes the thread once.
    wake_.set();
    return true;
}

void SharedLighting::connectedItemsChanged(int connected)
{
    // The offer depends on the count alone: with 2 connected, every lighting page of these kinds
    // offers the shared effect, and with 1 connected none does.
    for (DeviceKind kind : kCopyOrder) {
        for (CMovantisUSBDevice* device : devices_.devicesOfKind(kind)) {
            CDevicePageUI* page = devices_.pageOf(device);
            if (CLightControlUI* editor = page != nullptr ? page->lightEditor() : nullptr) {
                editor->setSameModeAvailable(connected > 1);
            }
        }
    }
}

SharedEffect SharedLighting::effect() const
{
    std::lock_guard lock(mutex_);
    return effect_;
}

std::vector<CMovantisUSBDevice*> SharedLighting::frameOrder() const
{
    return connectedInOrder(devices_.selector(), kFrameOrder);
}

void SharedLighting::run(Event& stop)
{
    // frames keeps its state across iterations and is given the time in milliseconds since the
    // thread started.
    SharedEffectFrames frames;
    const Clock::time_point start = Clock::now();
    Clock::time_point nextFrame = start;
    for (;;) {
        SharedEffect effect;
        std::vector<CMovantisUSBDevice*> following;
        {
            std::lock_guard lock(mutex_);
            effect = effect_;
            // The pause flag is read again on every frame, so a device that stops following drops
            // out without any change to the list.
            for (CMovantisUSBDevice* device : followers_) {
                if (device->commandChannel().lightingPaused()) following.push_back(device);
            }
        }
        if (following.empty()) {
            // Nobody follows: nothing to compute until the effect is copied again.
            if (Event::waitAny({&stop, &wake_}, kInfinite) == 0) break;
            nextFrame = Clock::now();
            continue;
        }

        const auto now = Clock::now();
        const uint64_t nowMs = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
        const uint32_t frame = frames.next(effect, nowMs);
        for (CMovantisUSBDevice* device : following) {
            // Every zone of a device gets the same colour in each frame.
            for (size_t zone = 0; zone < device->LedCount(); ++zone) device->SetKeyColour(zone, frame);
        }

        // Frames keep the effect's pace; after a stall the pace starts again from now instead of
        // catching up.
        nextFrame += sharedEffectFramePeriod(effect.speed);
        // For example, with a 50 ms period, a frame that runs 200 ms late sets the next frame to
        // now plus 50 ms instead of firing the missed frames at once.
        if (nextFrame < now) nextFrame = now + sharedEffectFramePeriod(effect.speed);
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextFrame - Clock::now());
        // A negative wait is clamped to 0 so the unsigned cast cannot wrap, and a true result from
        // stop.wait ends the loop.
        if (stop.wait(static_cast<uint32_t>(std::max<int64_t>(0, wait.count())))) break;
    }
    debugLog("同步灯光线程设定退出");
}

}  // namespace norvane

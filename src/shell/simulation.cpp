/*
 * Builds the simulated keyboard used with --simulate and connects its plug events to a signalled
 * hotplug monitor, so the device scan hears of each plug change as it would hear udev.
 * applyPlugCommand interprets the plug message: it can plug or unplug a link, switch the onboard
 * profile, send an event, press the light keys or read a streamed LED colour. deviceAccess
 * packages the keyboard, the monitor and the command into a DeviceAccess. The command callback in
 * that package holds a shared_ptr to the simulation.
 */
#include "shell/simulation.h"

#include "shell/device_scan.h"
#include "shell/hotplug_monitor_signalled.h"
#include "shell/simulation_plug_message.h"
#include "sim/keyboard_interfaces.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

namespace norvane {
namespace {

// The nodes the simulated hardware presents over a link, each once.
std::set<std::string> nodesOf(sim::Link link)
{
    // A set is used because several interface paths can share one node, so each node is reported
    // as removed only once.
    std::set<std::string> nodes;
    for (const sim::InterfacePath& entry : sim::interfacePaths()) {
        if (entry.link == link) nodes.emplace(interfaceNodeOfPath(entry.path));
    }
    return nodes;
}

}  // namespace

KeyboardSimulation::KeyboardSimulation(SimulatedLinks plugged)
    : keyboard_(std::make_shared<sim::SimulatedKeyboard>()), monitor_(std::make_shared<SignalledHotplugMonitor>())
{
    // The links are plugged before the observer is installed, so the starting state raises no
    // hotplug signal.
    if (plugged.cable) keyboard_->plug(sim::Link::Wired);
    if (plugged.receiver) keyboard_->plug(sim::Link::Receiver);
    keyboard_->setPlugObserver([monitor = monitor_](sim::Link link, bool pluggedIn) {
        // A plug only signals that nodes were added and leaves the scan to find them, while an
        // unplug names each node of that link.
        if (pluggedIn) {
            monitor->nodesAdded();
            return;
        }
        for (const std::string& node : nodesOf(link)) monitor->nodeRemoved(node);
    });
}

KeyboardSimulation::~KeyboardSimulation()
{
    // The keyboard is shared through keyboard() and can outlive the simulation, so the observer is
    // cleared to stop its plug changes from reaching the monitor.
    keyboard_->setPlugObserver({});
}

int KeyboardSimulation::applyPlugCommand(intptr_t action, intptr_t value)
{
    // These two commands decode their own packed values and do not choose a link.
    if (action == kSimulatedLightKeys) return pressLightKeys(value);
    if (action == kSimulatedStreamedColour) return streamedColour(value);
    // The cable is used when both links are plugged; with neither plugged, the receiver is used
    // and the keyboard's call decides whether the command succeeds.
    const sim::Link hostLink = keyboard_->isPlugged(sim::Link::Wired) ? sim::Link::Wired : sim::Link::Receiver;
    bool done = false;
    if (action == kSimulatedOnboardProfile) {
        // Values outside 0..255, or outside 0..65535 for events, are refused before the cast.
        done = value >= 0 && value <= UINT8_MAX && keyboard_->switchOnboardProfile(hostLink, static_cast<uint8_t>(value));
    } else if (action == kSimulatedEvent) {
        done = value >= 0 && value <= UINT16_MAX && keyboard_->sendEvent(hostLink, static_cast<uint16_t>(value));
    } else if ((action == kSimulatedPlug || action == kSimulatedUnplug) && (value == kSimulatedCable || value == kSimulatedReceiver)) {
        const sim::Link link = value == kSimulatedCable ? sim::Link::Wired : sim::Link::Receiver;
        if (action == kSimulatedPlug) {
            keyboard_->plug(link);
        } else {
            keyboard_->unplug(link);
        }
        done = true;
    }
    return done ? kSimulatedPlugDone : kSimulatedPlugRefused;
}

int KeyboardSimulation::pressLightKeys(intptr_t setting)
{
    constexpr uint8_t kMaxLevel = 4;
    // The setting packs the mode in bits 0-7, the brightness in bits 8-15 and the speed in bits
    // 16-23, and any bit above 23 is refused. For example, 0x010301 gives mode 1, brightness 3 and
    // speed 1, which is stored as 3.
    const auto modeCode = static_cast<uint8_t>(setting & 0xFF);
    const auto brightness = static_cast<uint8_t>(setting >> 8 & 0xFF);
    const auto speed = static_cast<uint8_t>(setting >> 16 & 0xFF);
    if (brightness > kMaxLevel || speed > kMaxLevel || (setting >> 24) != 0) return kSimulatedPlugRefused;
    keyboard_->withMemory([&](sim::KeyboardMemory& memory) {
        // settings[0] is used as the profile index and is clamped to the last profile, so the
        // block pointer stays inside the settings memory.
        const size_t profile = std::min<size_t>(memory.settings[0], sim::kProfileCount - 1);
        uint8_t* block = memory.settings.data() + profile * sim::kProfileBlockSize;
        block[1] = modeCode;
        block[2] = brightness;
        block[3] = static_cast<uint8_t>(kMaxLevel - speed);  // the keyboard keeps the speed inverted
    });
    // The settings changed on the keyboard; it says so on whichever link is plugged in.
    constexpr uint16_t kSettingsChangedEvent = 0x0401;
    const sim::Link link = keyboard_->isPlugged(sim::Link::Wired) ? sim::Link::Wired : sim::Link::Receiver;
    keyboard_->sendEvent(link, kSettingsChangedEvent);
    return kSimulatedPlugDone;
}

int KeyboardSimulation::streamedColour(intptr_t led)
{
    // An LED index outside the key range is refused, and each LED takes 3 bytes of the last frame.
    if (led < 0 || static_cast<size_t>(led) >= sim::kKeyCount) return kSimulatedPlugRefused;
    return keyboard_->withMemory([led](const sim::KeyboardMemory& memory) {
        const uint8_t* colour = memory.lastFrame.data() + 3 * static_cast<size_t>(led);
        // The LED's three bytes go to bits 16-23, 8-15 and 0-7 and are ORed with
        // kSimulatedFrameColour. For example, bytes 255, 128 and 0 give kSimulatedFrameColour |
        // 0xFF8000.
        return kSimulatedFrameColour | colour[0] << 16 | colour[1] << 8 | colour[2];
    });
}

DeviceAccess KeyboardSimulation::deviceAccess(const std::shared_ptr<KeyboardSimulation>& simulation)
{
    DeviceAccess access;
    access.backend = simulation->keyboard_;
    access.hotplug = simulation->monitor_;
    access.folders = DeviceFolders::fromEnvironment();
    // The callback holds the simulation by shared_ptr, which keeps it alive for as long as the
    // access exists.
    access.simulatedPlug = [simulation](intptr_t action, intptr_t link) { return simulation->applyPlugCommand(action, link); };
    return access;
}

}  // namespace norvane

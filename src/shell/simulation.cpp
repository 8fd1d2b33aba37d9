#include "shell/simulation.h"

#include "shell/device_scan.h"
#include "shell/hotplug_monitor_signalled.h"
#include "shell/simulation_plug_message.h"
#include "sim/keyboard_interfaces.h"

#include <cstdint>
#include <set>
#include <string>

namespace norvane {
namespace {

// The nodes the simulated hardware presents over a link, each once.
std::set<std::string> nodesOf(sim::Link link)
{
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
    if (plugged.cable) keyboard_->plug(sim::Link::Wired);
    if (plugged.receiver) keyboard_->plug(sim::Link::Receiver);
    keyboard_->setPlugObserver([monitor = monitor_](sim::Link link, bool pluggedIn) {
        if (pluggedIn) {
            monitor->nodesAdded();
            return;
        }
        for (const std::string& node : nodesOf(link)) monitor->nodeRemoved(node);
    });
}

KeyboardSimulation::~KeyboardSimulation()
{
    keyboard_->setPlugObserver({});
}

int KeyboardSimulation::applyPlugCommand(intptr_t action, intptr_t value)
{
    const sim::Link hostLink = keyboard_->isPlugged(sim::Link::Wired) ? sim::Link::Wired : sim::Link::Receiver;
    bool done = false;
    if (action == kSimulatedOnboardProfile) {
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

DeviceAccess KeyboardSimulation::deviceAccess(const std::shared_ptr<KeyboardSimulation>& simulation)
{
    DeviceAccess access;
    access.backend = simulation->keyboard_;
    access.hotplug = simulation->monitor_;
    access.folders = DeviceFolders::fromEnvironment();
    access.simulatedPlug = [simulation](intptr_t action, intptr_t link) { return simulation->applyPlugCommand(action, link); };
    return access;
}

}  // namespace norvane

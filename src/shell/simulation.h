#pragma once

#include "shell/device_access.h"
#include "sim/simulated_keyboard.h"

#include <cstdint>
#include <memory>

namespace norvane {

class SignalledHotplugMonitor;

// Which links of the simulated keyboard are plugged in.
struct SimulatedLinks {
    bool cable = true;
    bool receiver = true;
};

// The simulated keyboard the program runs on with --simulate. Its cable and receiver can be plugged
// in and out while the program runs, and the device scan hears of each change at once, as it hears
// udev on the hardware.
class KeyboardSimulation {
public:
    explicit KeyboardSimulation(SimulatedLinks plugged);
    ~KeyboardSimulation();
    KeyboardSimulation(const KeyboardSimulation&) = delete;
    KeyboardSimulation& operator=(const KeyboardSimulation&) = delete;

    const std::shared_ptr<sim::SimulatedKeyboard>& keyboard() const { return keyboard_; }

    // A command of the plug message (simulation_plug_message.h): kSimulatedPlugDone, or
    // kSimulatedPlugRefused for values it does not know. The profile key, light keys and event
    // reports go over the cable when it is plugged in, else through the receiver; refused when
    // they cannot reach the program. The streamed colour of an LED is read from the keyboard.
    int applyPlugCommand(intptr_t action, intptr_t value);

    // The main window's devices: the keyboard, the monitor it tells, the program's folders, and
    // the plug commands (the access keeps the simulation alive).
    static DeviceAccess deviceAccess(const std::shared_ptr<KeyboardSimulation>& simulation);

private:
    int pressLightKeys(intptr_t setting);
    int streamedColour(intptr_t led);

    std::shared_ptr<sim::SimulatedKeyboard> keyboard_;
    std::shared_ptr<SignalledHotplugMonitor> monitor_;
};

}  // namespace norvane

#pragma once

namespace norvane::ctl {

// Commands to the simulated keyboard of the program running with --simulate, through its main
// window's endpoint. Each fails when no such program runs.

// Plugs the cable (or the receiver) in or out.
int runSimulatedPlug(bool plug, bool receiver);
// Presses the keyboard's profile key: the onboard profile 0..3 becomes active.
int runSimulatedProfileSwitch(unsigned profile);
// Has the keyboard send an event report with this code.
int runSimulatedEvent(unsigned code);
// Presses the light keys of the simulated keyboard of the program running with --simulate: its
// onboard light mode code, brightness and speed change, and the program follows.
int runSimulatedLightKeys(int modeCode, int brightness, int speed);

}  // namespace norvane::ctl

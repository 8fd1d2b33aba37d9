#pragma once

namespace norvane::ctl {

// Plugs the cable (or the receiver) of the simulated keyboard in or out of the program running
// with --simulate, through its main window's endpoint. Fails when no such program runs.
int runSimulatedPlug(bool plug, bool receiver);
// Presses the light keys of the simulated keyboard of the program running with --simulate: its
// onboard light mode code, brightness and speed change, and the program follows.
int runSimulatedLightKeys(int modeCode, int brightness, int speed);

}  // namespace norvane::ctl

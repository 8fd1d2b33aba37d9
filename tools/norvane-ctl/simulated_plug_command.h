#pragma once

namespace norvane::ctl {

// Plugs the cable (or the receiver) of the simulated keyboard in or out of the program running
// with --simulate, through its main window's endpoint. Fails when no such program runs.
int runSimulatedPlug(bool plug, bool receiver);

}  // namespace norvane::ctl

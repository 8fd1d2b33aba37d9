#pragma once

namespace norvane {

// The program from start to end: fonts, the single-instance rule, the registered messages, the
// skin resources, the main window and the message loop, then the teardown in reverse. A second
// start hands over to the running copy and returns 0. "--simulate[=wired|receiver|both]" runs the
// program on the simulated keyboard instead of the hardware; "--minimized" starts it hidden in the
// tray (for a start with the desktop session). Returns the process exit status: 0, 1 when the main
// window's skin cannot be built, 2 for a --simulate value it does not know.
int runProgram(int argc, char** argv);

}  // namespace norvane

#pragma once

namespace norvane::ui {

// The message loop of the UI thread (a QApplication must exist): runs until quitMessageLoop and
// returns the code given there.
int runMessageLoop();
void quitMessageLoop(int exitCode = 0);
// True on the thread that runs the UI.
bool isUiThread();

}  // namespace norvane::ui

#pragma once

#include <string>

namespace norvane {

class Event;

// How starting a downloaded installer went.
enum class InstallerOutcome {
    NotStarted,       // the process could not be started
    Succeeded,        // the installer ran and ended with status 0
    Failed,           // the installer (or the desktop's opener) ended with another status
    HandedToDesktop,  // the desktop's opener took the file; what it does with it is not known here
    Stopped,          // the stop event was set while the installer ran; it is left running
};

// After a download: a program (an ELF file or a script starting with "#!") becomes executable for
// its owner, anything else readable only. Nothing runs it yet.
void markRunnableIfProgram(const std::string& path);

// Starts the file: one with the executable bit itself, anything else through the desktop's opener
// (the program `opener`, normally "xdg-open", found on PATH). Waits until the process ends or the
// stop event is set.
InstallerOutcome runInstaller(const std::string& path, const Event& stop, const std::string& opener = "xdg-open");

}  // namespace norvane

#pragma once

#include <string>

namespace norvane {

// The file name (without folder) of the program a process runs: the target of /proc/PID/exe, or,
// where that link may not be read (a process of another user), the kernel's short name of the
// process (/proc/PID/comm, at most 15 bytes). "" for a process that is gone or a pid that is not
// one. procRoot is where the proc file system is mounted.
std::string processProgramName(long pid, const std::string& procRoot = "/proc");

}  // namespace norvane

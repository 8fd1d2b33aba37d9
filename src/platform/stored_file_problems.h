#pragma once

#include "platform/stored_file.h"

#include <functional>
#include <string>
#include <vector>

namespace norvane {

// A file of the user's that the program could not read and therefore runs without (and leaves as
// it is). The user is told once per file and run.
struct StoredFileProblem {
    std::string path;
    StoredFileFault fault = StoredFileFault::None;

    friend bool operator==(const StoredFileProblem&, const StoredFileProblem&) = default;
};

// The process-wide channel from the readers of stored files, which know no windows, to the part
// of the program that tells the user. Safe to use from any thread.

// Reports a problem; only the first report of a path in this run is kept.
void reportStoredFileProblem(const std::string& path, StoredFileFault fault);

// The problems reported since the last call, in the order of their reports.
std::vector<StoredFileProblem> takeStoredFileProblems();

// Called after every report that was kept, on the reporting thread, so that whoever tells the user
// learns of it without polling. It must not block. Replaces the listener set before; an empty one
// removes it, and once that returns no call of the old listener is still running.
void setStoredFileProblemListener(std::function<void()> listener);

}  // namespace norvane

/*
 * Collects problems with unreadable stored files. Each path is queued once per run under one lock
 * and logged. The listener is then called under a second lock, and takeStoredFileProblems drains
 * the queue.
 */
#include "platform/stored_file_problems.h"

#include "platform/debug_log.h"

#include <mutex>
#include <set>

namespace norvane {
namespace {

std::mutex problemsMutex;
std::set<std::string> reportedPaths;
std::vector<StoredFileProblem> pendingProblems;

// Held while the listener runs, so that replacing it waits for a call in progress.
std::mutex listenerMutex;
std::function<void()> problemListener;

}  // namespace

void reportStoredFileProblem(const std::string& path, StoredFileFault fault)
{
    {
        std::lock_guard lock(problemsMutex);
        // A path reported before returns here, so it is not queued, logged or passed to the
        // listener again.
        if (!reportedPaths.insert(path).second) return;
        pendingProblems.push_back({path, fault});
    }
    debugLogf("stored file %s cannot be read (%.*s): it is left as it is", path.c_str(),
              static_cast<int>(describeStoredFileFault(fault).size()), describeStoredFileFault(fault).data());
    // The queue's lock is released by now, so a listener may call takeStoredFileProblems; it must
    // not call setStoredFileProblemListener, whose lock is held here.
    std::lock_guard lock(listenerMutex);
    if (problemListener) problemListener();
}

std::vector<StoredFileProblem> takeStoredFileProblems()
{
    std::lock_guard lock(problemsMutex);
    std::vector<StoredFileProblem> taken;
    // The swap leaves the queue empty, so each problem is taken exactly once.
    taken.swap(pendingProblems);
    return taken;
}

void setStoredFileProblemListener(std::function<void()> listener)
{
    std::lock_guard lock(listenerMutex);
    problemListener = std::move(listener);
}

}  // namespace norvane

#pragma once

#include <string>
#include <string_view>

namespace norvane {

// Tells, without polling, when the holder of a named mutex may have let it go. A holder keeps its
// lock file open for writing for as long as it holds the mutex, and the kernel closes that file
// when the holder releases the mutex or its process ends in any way, killed included. The watch
// sees that close in the runtime folder. It only says "look again": the mutex itself (which a
// check with NamedMutex::isHeld leaves unnoticed here) tells whether it is still held.
class MutexReleaseWatch {
public:
    explicit MutexReleaseWatch(std::string_view name);
    ~MutexReleaseWatch();
    MutexReleaseWatch(const MutexReleaseWatch&) = delete;
    MutexReleaseWatch& operator=(const MutexReleaseWatch&) = delete;

    // False when the folder cannot be watched (no runtime folder, or the system refuses) or the
    // watch lost it (it was removed or moved): the owner must then look on a timer, or watch anew.
    bool watching() const { return folderFd_ >= 0 && !lost_; }
    // Readable when something happened in the folder; -1 when not watching.
    int fd() const { return folderFd_; }

    // Takes what happened since the last call; true when the lock file was closed after writing,
    // or when the watch lost track (the folder went, or events were dropped) and may have missed
    // that. Other files' changes are consumed and answer false.
    bool takeRelease();

private:
    std::string fileName_;
    int folderFd_ = -1;
    bool lost_ = false;
};

}  // namespace norvane

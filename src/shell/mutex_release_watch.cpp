/*
 * Watches the runtime folder with inotify for a close after writing of one lock file, and turns
 * the queued events into one "look again" answer. The constructor opens a non-blocking inotify
 * descriptor and adds the folder watch. On any failure the descriptor stays -1, so takeRelease
 * answers false and watching() is false. Each takeRelease call drains every queued event, so the
 * owner calls it whenever fd() becomes readable.
 */
#include "shell/mutex_release_watch.h"

#include "platform/app_paths.h"
#include "platform/debug_log.h"
#include "platform/named_mutex.h"

#include <cerrno>
#include <climits>
#include <sys/inotify.h>
#include <unistd.h>

namespace norvane {

MutexReleaseWatch::MutexReleaseWatch(std::string_view name) : fileName_(mutexFileName(name))
{
    // The folder rather than the file: the lock file may not exist yet, or be made anew.
    const std::optional<std::string> folder = runtimeFolder();
    if (!folder) return;
    // IN_NONBLOCK lets takeRelease read until the queue is empty without blocking; the read that
    // finds nothing ends the loop.
    folderFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (folderFd_ < 0) return;
    if (::inotify_add_watch(folderFd_, folder->c_str(), IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) < 0) {
        debugLogf("mutex watch: cannot watch %s (errno %d)", folder->c_str(), errno);
        ::close(folderFd_);
        folderFd_ = -1;
    }
}

MutexReleaseWatch::~MutexReleaseWatch()
{
    if (folderFd_ >= 0) ::close(folderFd_);
}

bool MutexReleaseWatch::takeRelease()
{
    if (folderFd_ < 0) return false;
    // Room for 16 events, each with a name of the greatest length; a read returns whole events
    // only.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool released = false;
    for (;;) {
        const ssize_t size = ::read(folderFd_, buffer, sizeof buffer);
        if (size < 0 && errno == EINTR) continue;
        // Zero, or an error other than EINTR (such as an empty queue), ends the draining; events
        // already seen still count.
        if (size <= 0) return released;
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // These mean the folder is no longer watched; lost_ is never cleared, so watching()
            // stays false from then on.
            if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) lost_ = true;
            // A queue overflow drops events, so a close may have been missed; answering true makes
            // the owner check the mutex.
            if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW)) != 0) released = true;
            if ((event->mask & IN_CLOSE_WRITE) != 0 && event->len > 0 && fileName_ == event->name) released = true;
            // The name is padded and len includes the padding: an event with len 16 moves offset
            // by sizeof(inotify_event) + 16.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace norvane

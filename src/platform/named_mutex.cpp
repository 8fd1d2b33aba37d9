#include "platform/named_mutex.h"

#include "platform/app_paths.h"
#include "platform/debug_log.h"
#include "platform/name_hash.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace norvane {
namespace {

constexpr size_t kReadableLength = 64;

bool isFileNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The lock file is opened close-on-exec: a program started by the holder must not keep the lock
// alive after the holder has ended. access is O_RDWR for a holder, O_RDONLY for a mere check (an
// flock needs no write access): only a holder's end then closes a file opened for writing, which
// is what a watcher of the holder's release waits for.
int openLockFile(std::string_view name, int access)
{
    auto folder = runtimeFolder();
    if (!folder) return -1;
    std::string path = *folder + mutexFileName(name);
    int fd = ::open(path.c_str(), access | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) debugLogf("named mutex %s: cannot open (errno %d)", path.c_str(), errno);
    return fd;
}

// An flock belongs to the open file: a second open of the same file conflicts even in one process.
bool tryLock(int fd)
{
    int result;
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

}  // namespace

std::string mutexFileName(std::string_view name)
{
    std::string readable;
    for (char c : name.substr(0, kReadableLength)) readable.push_back(isFileNameCharacter(c) ? c : '_');
    return "mutex-" + readable + "-" + nameHash(name) + ".lock";
}

NamedMutex::NamedMutex(std::string_view name) : fd_(openLockFile(name, O_RDWR))
{
    if (fd_ < 0) return;
    if (tryLock(fd_)) {
        state_ = State::Owned;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Failed;
    ::close(fd_);
    fd_ = -1;
}

NamedMutex::~NamedMutex()
{
    if (fd_ >= 0) ::close(fd_);
}

bool NamedMutex::isHeld(std::string_view name)
{
    int fd = openLockFile(name, O_RDONLY);
    if (fd < 0) return false;
    bool held = !tryLock(fd) && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace norvane

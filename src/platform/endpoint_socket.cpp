/*
 * Names, locks, cleans up and connects to the local sockets through which windows' endpoints are
 * reached. File names come from nameHash of class and title. A refused connect leads to
 * removeStaleEndpoint, which unlinks the socket file only while holding its flock lock, so an
 * owner that is alive and holds that lock keeps its file. A connection is kept only when its peer
 * runs as this effective user.
 */
#include "platform/endpoint_socket.h"

#include "platform/app_paths.h"
#include "platform/debug_log.h"
#include "platform/event.h"
#include "platform/name_hash.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace norvane {
namespace {

constexpr std::string_view kSocketSuffix = ".sock";
// The socket file's name must leave its path short enough for a socket address.
static_assert(2 * kNameHashLength + 1 + kSocketSuffix.size() <= kMaxRuntimeFileNameLength);

bool setSendTimeLimit(int fd, uint32_t timeLimitMs)
{
    if (timeLimitMs == kInfinite) return true;
    uint32_t limit = timeLimitMs == 0 ? 1 : timeLimitMs;  // 0 would mean no limit to the kernel
    // For example, 2500 ms gives 2 seconds and 500000 microseconds.
    timeval time{static_cast<time_t>(limit / 1000), static_cast<suseconds_t>((limit % 1000) * 1000)};
    return ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &time, sizeof time) == 0;
}

}  // namespace

std::string endpointClassPrefix(std::string_view className)
{
    return nameHash(className) + "-";
}

std::string endpointTitleSuffix(std::string_view title)
{
    std::string suffix = "-";
    suffix += nameHash(title);
    suffix += kSocketSuffix;
    return suffix;
}

std::string endpointFileName(std::string_view className, std::string_view title)
{
    return nameHash(className) + endpointTitleSuffix(title);
}

std::string endpointLockPath(const std::string& socketPath)
{
    return socketPath + ".lock";
}

int lockEndpoint(const std::string& socketPath)
{
    std::string lockPath = endpointLockPath(socketPath);
    // O_NOFOLLOW refuses a symbolic link at the lock path, and O_CREAT makes the lock file on
    // first use.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    int result;
    // The call is retried only when a signal interrupted it; with LOCK_NB a lock held elsewhere
    // fails at once with EWOULDBLOCK.
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result == 0) return fd;
    // close may change errno, so the flock error is saved and put back for the caller.
    int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

void removeStaleEndpoint(const std::string& socketPath)
{
    int lock = lockEndpoint(socketPath);
    if (lock < 0) return;
    // The unlink happens only while this process holds the lock, which a live owner holds for its
    // whole life; closing the descriptor then releases the lock.
    if (::unlink(socketPath.c_str()) == 0) debugLogf("endpoint %s: left by an ended program, removed", socketPath.c_str());
    ::close(lock);
}

std::optional<pid_t> sameUserPeerProcess(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // SO_PEERCRED gives the peer's credentials as they were when it connected; a reply of another
    // size is treated as a failure.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) return std::nullopt;
    if (credentials.uid != ::geteuid()) return std::nullopt;
    return credentials.pid;
}

bool peerIsSameUser(int fd)
{
    return sameUserPeerProcess(fd).has_value();
}

int connectEndpoint(const std::string& socketPath, uint32_t timeLimitMs, ConnectStatus& status)
{
    status = ConnectStatus::Failed;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL, hence >=: with a 108-byte sun_path the longest
    // path accepted has 107 bytes.
    if (socketPath.size() >= sizeof address.sun_path) {
        debugLogf("endpoint %s: path too long for a socket", socketPath.c_str());
        return -1;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);

    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // The limit is set before connect because on Linux a local connect that waits for a full
    // listener is also bounded by SO_SNDTIMEO, failing with EAGAIN.
    if (!setSendTimeLimit(fd, timeLimitMs)) {
        ::close(fd);
        return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        int error = errno;
        ::close(fd);
        // ECONNREFUSED means a socket file with no listener, as one left by a killed owner; ENOENT
        // means there is no file at all.
        if (error == ECONNREFUSED) removeStaleEndpoint(socketPath);
        if (error == ENOENT || error == ECONNREFUSED) status = ConnectStatus::NoEndpoint;
        if (error == EAGAIN) status = ConnectStatus::TimedOut;
        return -1;
    }
    // The peer's user is only known once connected; another user's listener ends with status
    // Failed.
    if (!peerIsSameUser(fd)) {
        debugLogf("endpoint %s: owned by another user, refused", socketPath.c_str());
        ::close(fd);
        return -1;
    }
    status = ConnectStatus::Connected;
    return fd;
}

}  // namespace norvane

#include "audio_record/main_window_watch.h"

#include "platform/debug_log.h"
#include "platform/endpoint_socket.h"

#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace norvane::audio_record {
namespace {

constexpr uint32_t kConnectTimeLimitMs = 500;

// The process that listens on the endpoint, from the credentials of a connection to it.
pid_t endpointOwner(const std::string& socketPath)
{
    ConnectStatus status;
    const int fd = connectEndpoint(socketPath, kConnectTimeLimitMs, status);
    if (fd < 0) return -1;
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const bool known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && size == sizeof credentials;
    ::close(fd);
    return known ? credentials.pid : -1;
}

bool addToPoll(int pollFd, int fd)
{
    epoll_event entry{};
    entry.events = EPOLLIN;
    entry.data.fd = fd;
    return ::epoll_ctl(pollFd, EPOLL_CTL_ADD, fd, &entry) == 0;
}

}  // namespace

std::unique_ptr<MainWindowWatch> MainWindowWatch::watch(const WindowHandle& window)
{
    const size_t slash = window.path.rfind('/');
    if (!window.valid() || slash == std::string::npos) return nullptr;
    std::unique_ptr<MainWindowWatch> watch(new MainWindowWatch);
    watch->fileName_ = window.path.substr(slash + 1);
    const std::string folder = window.path.substr(0, slash);

    watch->pollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
    watch->folderFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch->pollFd_ < 0 || watch->folderFd_ < 0) return nullptr;
    // Watched before the owner is looked up, so that an owner ending in between is still seen.
    if (::inotify_add_watch(watch->folderFd_, folder.c_str(), IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) < 0 ||
        !addToPoll(watch->pollFd_, watch->folderFd_)) {
        debugLogf("AudioRecord: cannot watch %s (errno %d)", folder.c_str(), errno);
        return nullptr;
    }
    const pid_t owner = endpointOwner(window.path);
    if (owner <= 0) return nullptr;
    // Called directly: the C library's declaration of pidfd_open is not usable from C++ here.
    watch->processFd_ = static_cast<int>(::syscall(SYS_pidfd_open, owner, 0));
    if (watch->processFd_ < 0 || !addToPoll(watch->pollFd_, watch->processFd_)) {
        // Without it a killed owner goes unnoticed until its file is cleaned up.
        debugLogf("AudioRecord: cannot watch process %d (errno %d)", static_cast<int>(owner), errno);
    }
    return watch;
}

MainWindowWatch::~MainWindowWatch()
{
    for (int fd : {processFd_, folderFd_, pollFd_}) {
        if (fd >= 0) ::close(fd);
    }
}

bool MainWindowWatch::windowMayHaveGone()
{
    // Both are looked at every time, so that the folder's events never pile up.
    const bool removed = fileRemoved();
    return programEnded() || removed;
}

bool MainWindowWatch::fileRemoved()
{
    alignas(inotify_event) char buffer[sizeof(inotify_event) + NAME_MAX + 1];
    bool removed = false;
    for (;;) {
        const ssize_t size = ::read(folderFd_, buffer, sizeof buffer);
        if (size < 0 && errno == EINTR) continue;
        if (size <= 0) return removed;
        for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW)) != 0) removed = true;
            if (event->len > 0 && fileName_ == event->name) removed = true;
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

bool MainWindowWatch::programEnded() const
{
    if (processFd_ < 0) return false;
    pollfd entry{processFd_, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
}

}  // namespace norvane::audio_record

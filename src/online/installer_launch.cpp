/*
 * Prepares and starts a downloaded installer and waits for it without busy polling.
 * markRunnableIfProgram sets the mode from the file's first bytes; runInstaller then either spawns
 * the file itself when its owner execute bit is set, or hands its path to the opener program.
 * waitForEnd blocks on a pidfd of the child together with the stop event, then reaps the child
 * with waitpid and turns its exit status into an InstallerOutcome.
 */
#include "online/installer_launch.h"

#include "platform/debug_log.h"
#include "platform/event.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The spawned process gets the current environment.
extern char** environ;

namespace norvane {
namespace {

// Reads at most four bytes: the ELF magic number, or "#!" for a script.
bool startsLikeProgram(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char head[4] = {};
    const ssize_t read = ::read(fd, head, sizeof head);
    ::close(fd);
    if (read >= 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0) return true;
    return read >= 2 && head[0] == '#' && head[1] == '!';
}

// Only a regular file with the owner's execute bit counts.
bool isExecutable(const std::string& path)
{
    struct stat status{};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & S_IXUSR) != 0;
}

// Waits for the process without polling: its pidfd and the stop event wake one poll.
InstallerOutcome waitForEnd(pid_t pid, const Event& stop, bool handedOff)
{
    // If pidfd_open fails, the poll is skipped and waitpid below blocks until the process ends,
    // without watching the stop event.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd waits[2] = {{pidfd, POLLIN, 0}, {stop.fd(), POLLIN, 0}};
        int ready;
        do {
            ready = ::poll(waits, 2, -1);
        } while (ready < 0 && errno == EINTR);
        ::close(pidfd);
        // Stopped only when the stop event fired and the process has not ended; if both are ready,
        // the process is reaped below.
        if (ready > 0 && (waits[1].revents & POLLIN) != 0 && (waits[0].revents & POLLIN) == 0) return InstallerOutcome::Stopped;
    }
    int status = 0;
    pid_t ended;
    do {
        ended = ::waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    if (ended != pid) return InstallerOutcome::Failed;
    const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!succeeded) return InstallerOutcome::Failed;
    return handedOff ? InstallerOutcome::HandedToDesktop : InstallerOutcome::Succeeded;
}

}  // namespace

// Programs get 0700, everything else 0600.
void markRunnableIfProgram(const std::string& path)
{
    ::chmod(path.c_str(), startsLikeProgram(path) ? 0700 : 0600);
}

InstallerOutcome runInstaller(const std::string& path, const Event& stop, const std::string& opener)
{
    const bool direct = isExecutable(path);
    std::string program = direct ? path : opener;
    std::string argument = path;
    // A direct start gets only its own path as argv; the opener gets the file's path as its single
    // argument.
    char* arguments[] = {program.data(), direct ? nullptr : argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH for the opener; a direct start uses the path as given.
    const int error = direct ? ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environ)
                             : ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, arguments, environ);
    if (error != 0) {
        debugLogf("installer %s: cannot be started (%s)", path.c_str(), std::strerror(error));
        return InstallerOutcome::NotStarted;
    }
    // Through the opener, exit status 0 reports HandedToDesktop rather than Succeeded.
    return waitForEnd(pid, stop, !direct);
}

}  // namespace norvane

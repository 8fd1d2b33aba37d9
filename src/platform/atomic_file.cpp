#include "platform/atomic_file.h"

#include "platform/debug_log.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane {
namespace {

std::atomic<unsigned> temporaryCounter{0};

// A fresh file beside the target, hidden should a crash leave it behind; O_EXCL guarantees that
// no other writer shares it.
int createTemporary(const std::string& path, std::string& temporaryPath)
{
    size_t slash = path.rfind('/');
    std::string hidden = slash == std::string::npos ? "." + path : path.substr(0, slash + 1) + "." + path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = hidden + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(temporaryCounter++);
        int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// A replaced file keeps its permissions; a new one keeps those open() gave it.
bool keepPermissions(int fd, const std::string& path)
{
    struct stat target{};
    if (::stat(path.c_str(), &target) != 0) return true;
    return ::fchmod(fd, target.st_mode & 07777) == 0;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes)
{
    std::string temporaryPath;
    int fd = createTemporary(path, temporaryPath);
    if (fd < 0) {
        debugLogf("write %s: no temporary file (errno %d)", path.c_str(), errno);
        return false;
    }
    bool done = keepPermissions(fd, path) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    done = (::close(fd) == 0) && done;
    done = done && ::rename(temporaryPath.c_str(), path.c_str()) == 0;
    if (!done) {
        debugLogf("write %s: failed (errno %d)", path.c_str(), errno);
        ::unlink(temporaryPath.c_str());
    }
    return done;
}

}  // namespace norvane

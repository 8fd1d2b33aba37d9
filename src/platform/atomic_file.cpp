#include "platform/atomic_file.h"

#include "platform/debug_log.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane {
namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
// As the kernel's own bound on the links followed in one path.
constexpr int kMaxLinksFollowed = 40;
constexpr mode_t kNewFileMode = 0644;

std::atomic<unsigned> temporaryCounter{0};

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a write of path must replace: path itself, or the final target of the links it leads
// through. Empty when that is not a regular file and not missing; status gets the target's status,
// or st_mode 0 when it is missing.
std::optional<std::string> writeTarget(const std::string& path, struct stat& status)
{
    std::string target = path;
    for (int followed = 0; followed <= kMaxLinksFollowed; ++followed) {
        if (::lstat(target.c_str(), &status) != 0) {
            if (errno != ENOENT) return std::nullopt;
            status = {};
            return target;
        }
        if (S_ISREG(status.st_mode)) return target;
        if (!S_ISLNK(status.st_mode)) return std::nullopt;
        std::string link(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<size_t>(length) >= link.size()) return std::nullopt;
        link.resize(static_cast<size_t>(length));
        target = link.front() == '/' ? link : folderOf(target) + link;
    }
    return std::nullopt;
}

// A fresh file beside the target, hidden should a crash leave it behind; O_EXCL guarantees that
// no other writer shares it. Its mode is the new-file mode less the umask until it is set.
int createTemporary(const std::string& target, std::string& temporaryPath)
{
    const std::string folder = folderOf(target);
    const std::string hidden = folder + "." + target.substr(folder.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = hidden + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
                        std::to_string(temporaryCounter++);
        int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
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

// The process id in a temporary file's name, when it is one.
std::optional<pid_t> writerOf(std::string_view fileName)
{
    if (fileName.size() < 2 || fileName.front() != '.') return std::nullopt;
    const size_t mark = fileName.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark < 2) return std::nullopt;
    const std::string_view numbers = fileName.substr(mark + kTemporaryMark.size());
    const size_t dash = numbers.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == numbers.size()) return std::nullopt;
    pid_t pid = 0;
    const auto [pidEnd, pidError] = std::from_chars(numbers.data(), numbers.data() + dash, pid);
    unsigned counter = 0;
    const auto [counterEnd, counterError] =
        std::from_chars(numbers.data() + dash + 1, numbers.data() + numbers.size(), counter);
    if (pidError != std::errc() || pidEnd != numbers.data() + dash || counterError != std::errc() ||
        counterEnd != numbers.data() + numbers.size() || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

bool processRuns(pid_t pid)
{
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, FileIdentity* written)
{
    struct stat status {};
    const std::optional<std::string> target = writeTarget(path, status);
    if (!target) {
        debugLogf("write %s: refused, it is not a regular file (errno %d)", path.c_str(), errno);
        return false;
    }
    std::string temporaryPath;
    int fd = createTemporary(*target, temporaryPath);
    if (fd < 0) {
        debugLogf("write %s: no temporary file (errno %d)", path.c_str(), errno);
        return false;
    }
    // A replaced file keeps its permission bits; a new one keeps those open() gave it.
    const bool done = (status.st_mode == 0 || ::fchmod(fd, status.st_mode & 07777) == 0) && writeAll(fd, bytes) &&
                      ::fsync(fd) == 0 && ::rename(temporaryPath.c_str(), target->c_str()) == 0;
    if (!done) {
        debugLogf("write %s: failed (errno %d)", path.c_str(), errno);
        ::unlink(temporaryPath.c_str());
    } else if (written != nullptr) {
        // Still open, so the identity is that of this very file (the rename changed its times).
        *written = fileIdentity(fd).value_or(FileIdentity{});
    }
    ::close(fd);
    return done;
}

bool isAtomicWriteTemporary(std::string_view fileName)
{
    return writerOf(fileName).has_value();
}

void removeStaleTemporaries(const std::string& folder)
{
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = ::readdir(directory)) {
        const std::optional<pid_t> writer = writerOf(entry->d_name);
        if (!writer || processRuns(*writer)) continue;
        const std::string path = prefix + entry->d_name;
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) debugLogf("removed %s, left by a write that did not finish", path.c_str());
    }
    ::closedir(directory);
}

}  // namespace norvane

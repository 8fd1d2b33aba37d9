#include "platform/stored_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane {
namespace {

FileIdentity identityOf(const struct stat& status)
{
    FileIdentity identity;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.size = status.st_size;
    identity.modifiedNs = status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec;
    identity.changedNs = status.st_ctim.tv_sec * 1'000'000'000LL + status.st_ctim.tv_nsec;
    return identity;
}

StoredFileBytes withState(StoredFileState state, StoredFileFault fault = StoredFileFault::None, int error = 0)
{
    StoredFileBytes result;
    result.state = state;
    result.fault = fault;
    result.error = error;
    return result;
}

// A path that names nothing (or passes through a file where a folder should be) is missing:
// there is nothing there to lose.
StoredFileBytes failedWith(int error)
{
    if (error == ENOENT || error == ENOTDIR) return withState(StoredFileState::Missing, StoredFileFault::None, error);
    if (error == EACCES || error == EPERM) return withState(StoredFileState::Unreadable, StoredFileFault::NoPermission, error);
    if (error == ELOOP) return withState(StoredFileState::Unreadable, StoredFileFault::NotRegularFile, error);
    return withState(StoredFileState::Unreadable, StoredFileFault::InputOutput, error);
}

// Unreadable unless the status is that of a regular file within the size bound.
StoredFileBytes checkStatus(const struct stat& status, std::size_t maxSize)
{
    if (!S_ISREG(status.st_mode)) return withState(StoredFileState::Unreadable, StoredFileFault::NotRegularFile);
    if (static_cast<unsigned long long>(status.st_size) > maxSize) {
        return withState(StoredFileState::Unreadable, StoredFileFault::TooBig);
    }
    return withState(StoredFileState::Read);
}

// Opens the file for reading into descriptor, or gives the reason it is not read. The status is
// looked at before opening, so that a device or a FIFO is never opened at all (opening some
// devices has effects), and again after, in case the path was replaced in between. Non-blocking,
// so that nothing can make the open wait.
StoredFileBytes openChecked(const std::string& path, std::size_t maxSize, int& descriptor, struct stat& status)
{
    descriptor = -1;
    if (::stat(path.c_str(), &status) != 0) return failedWith(errno);
    if (StoredFileBytes checked = checkStatus(status, maxSize); checked.state != StoredFileState::Read) return checked;
    descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return failedWith(errno);
    StoredFileBytes checked = ::fstat(descriptor, &status) == 0 ? checkStatus(status, maxSize) : failedWith(errno);
    if (checked.state != StoredFileState::Read) {
        ::close(descriptor);
        descriptor = -1;
    }
    return checked;
}

}  // namespace

std::optional<FileIdentity> fileIdentity(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return identityOf(status);
}

std::optional<FileIdentity> fileIdentity(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return std::nullopt;
    return identityOf(status);
}

std::string_view describeStoredFileFault(StoredFileFault fault)
{
    switch (fault) {
    case StoredFileFault::None: return "no fault";
    case StoredFileFault::NoPermission: return "permission denied";
    case StoredFileFault::InputOutput: return "input/output error";
    case StoredFileFault::NotRegularFile: return "not a regular file";
    case StoredFileFault::TooBig: return "too big";
    case StoredFileFault::Empty: return "empty";
    case StoredFileFault::Malformed: return "malformed";
    case StoredFileFault::TooDeep: return "nested too deeply";
    case StoredFileFault::WrongShape: return "not the expected kind of document";
    }
    return "unknown fault";
}

StoredFileBytes readStoredFile(const std::string& path, std::size_t maxSize)
{
    int descriptor = -1;
    struct stat status {};
    StoredFileBytes result = openChecked(path, maxSize, descriptor, status);
    if (result.state != StoredFileState::Read) return result;

    // Read to the end rather than to the size seen before: the file may have changed since.
    std::string& bytes = result.bytes;
    bytes.resize(std::min(static_cast<std::size_t>(status.st_size), maxSize) + 1);
    std::size_t total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total > maxSize) break;
            bytes.resize(std::min(bytes.size() * 2, maxSize + 1));
        }
        const ssize_t count = ::read(descriptor, bytes.data() + total, bytes.size() - total);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            result = failedWith(errno);
            break;
        }
        if (count == 0) break;
        total += static_cast<std::size_t>(count);
    }
    // Taken after the read: a change made while reading shows as a new identity next time.
    const std::optional<FileIdentity> identity = fileIdentity(descriptor);
    ::close(descriptor);
    if (result.state != StoredFileState::Read) return result;
    if (total > maxSize) return withState(StoredFileState::Unreadable, StoredFileFault::TooBig);
    bytes.resize(total);
    if (identity) result.identity = *identity;
    return result;
}

StoredFileBytes probeStoredFile(const std::string& path, std::size_t maxSize)
{
    int descriptor = -1;
    struct stat status {};
    StoredFileBytes result = openChecked(path, maxSize, descriptor, status);
    if (descriptor >= 0) ::close(descriptor);
    return result;
}

}  // namespace norvane

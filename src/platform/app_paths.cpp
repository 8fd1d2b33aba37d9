#include "platform/app_paths.h"

#include "platform/debug_log.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace norvane {
namespace {

constexpr const char* kProductFolder = "Norvane RT-C350/";
constexpr const char* kRuntimeFolderName = "norvane-rt-c350";
constexpr const char* kFallbackRuntimeFolderName = "norvane-rt-c350-runtime";

// The XDG base-directory rules ignore a variable that is unset, empty or relative.
std::optional<std::string> absoluteEnvironmentPath(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> homeFolder()
{
    if (auto home = absoluteEnvironmentPath("HOME")) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return std::nullopt;
    if (found->pw_dir == nullptr || found->pw_dir[0] != '/') return std::nullopt;
    return std::string(found->pw_dir);
}

// An XDG base folder of the user, ending in "/": the variable's value, or the home folder's default.
std::optional<std::string> userBaseFolder(const char* variable, const char* homeRelative)
{
    std::string base;
    if (auto configured = absoluteEnvironmentPath(variable)) {
        base = *configured;
    } else if (auto home = homeFolder()) {
        base = *home + homeRelative;
    } else {
        return std::nullopt;
    }
    if (base.back() != '/') base.push_back('/');
    return base;
}

std::optional<std::string> userFolder(const char* variable, const char* homeRelative)
{
    auto base = userBaseFolder(variable, homeRelative);
    if (!base) return std::nullopt;
    return *base + kProductFolder;
}

// Why the folder cannot hold the program's sockets and locks; empty when it can. It must be a plain
// folder (not a link to one) that belongs to this user alone.
std::string privateFolderProblem(const std::string& path)
{
    struct stat status{};
    if (::lstat(path.c_str(), &status) != 0) return "cannot be examined (errno " + std::to_string(errno) + ")";
    if (!S_ISDIR(status.st_mode)) return "not a folder";
    if (status.st_uid != ::geteuid()) return "owned by user " + std::to_string(status.st_uid);
    if ((status.st_mode & 0777) != 0700) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(status.st_mode & 0777));
        return std::string("mode ") + mode + " instead of 700";
    }
    return {};
}

// Makes the folder when missing and checks it; the path with a "/" appended, or the problem.
std::optional<std::string> usableRuntimeFolder(const std::string& path, std::string& problem)
{
    if (path.size() + 1 + kMaxRuntimeFileNameLength >= sizeof(sockaddr_un::sun_path)) {
        problem = "too long for a socket address";
        return std::nullopt;
    }
    if (::mkdir(path.c_str(), 0700) == 0) {
        // The umask may have taken bits the owner needs; the folder is ours, so set them exactly.
        ::chmod(path.c_str(), 0700);
    } else if (errno != EEXIST) {
        problem = "cannot be created (errno " + std::to_string(errno) + ")";
        return std::nullopt;
    }
    problem = privateFolderProblem(path);
    if (!problem.empty()) return std::nullopt;
    return path + "/";
}

std::string preferredRuntimeFolder()
{
    if (auto runtime = absoluteEnvironmentPath("XDG_RUNTIME_DIR")) return *runtime + "/" + kRuntimeFolderName;
    std::string temporary = absoluteEnvironmentPath("TMPDIR").value_or("/tmp");
    return temporary + "/" + kRuntimeFolderName + "-" + std::to_string(::geteuid());
}

// The stand-in lies in the user's cache folder: only the user can write there, its content may be
// removed at any time without loss (as stale sockets and locks may), and it exists on any desktop.
std::optional<std::string> fallbackRuntimeFolder()
{
    auto base = userBaseFolder("XDG_CACHE_HOME", "/.cache");
    if (!base) return std::nullopt;
    std::error_code ignored;
    std::filesystem::create_directories(*base, ignored);
    return *base + kFallbackRuntimeFolderName;
}

// Every look-up decides anew, but the reason for using the stand-in is told once, not on every
// message sent.
void reportRuntimeFolder(const std::string& line)
{
    static std::mutex mutex;
    static std::string lastLine;
    std::lock_guard lock(mutex);
    if (line == lastLine) return;
    lastLine = line;
    debugLog(line);
}

}  // namespace

std::optional<std::string> runtimeFolder()
{
    const std::string preferred = preferredRuntimeFolder();
    std::string problem;
    if (auto folder = usableRuntimeFolder(preferred, problem)) return folder;

    const std::optional<std::string> fallback = fallbackRuntimeFolder();
    std::string fallbackProblem = "no home folder";
    std::optional<std::string> folder;
    if (fallback) folder = usableRuntimeFolder(*fallback, fallbackProblem);
    if (folder) {
        reportRuntimeFolder("runtime folder " + preferred + ": " + problem + "; using " + *fallback + " instead");
    } else {
        reportRuntimeFolder("runtime folder " + preferred + ": " + problem + "; no stand-in either (" +
                            fallback.value_or("cache folder") + ": " + fallbackProblem + ")");
    }
    return folder;
}

std::optional<std::string> dataFolder()
{
    return userFolder("XDG_DATA_HOME", "/.local/share");
}

std::optional<std::string> settingsFolder()
{
    return userFolder("XDG_CONFIG_HOME", "/.config");
}

std::optional<std::string> programFolder()
{
    std::vector<char> buffer(PATH_MAX);
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return std::nullopt;
    std::string path(buffer.data(), static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    return path.substr(0, slash + 1);
}

}  // namespace norvane

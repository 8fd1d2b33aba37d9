#include "platform/app_paths.h"

#include "platform/debug_log.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace norvane {
namespace {

constexpr const char* kProductFolder = "Norvane RT-C350/";
constexpr const char* kRuntimeFolderName = "norvane-rt-c350";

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

std::optional<std::string> userFolder(const char* variable, const char* homeRelative)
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
    return base + kProductFolder;
}

bool isPrivateFolder(const std::string& path)
{
    struct stat status{};
    if (::lstat(path.c_str(), &status) != 0) {
        debugLogf("runtime folder %s: cannot be examined (errno %d)", path.c_str(), errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        debugLogf("runtime folder %s: refused, not a folder", path.c_str());
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        debugLogf("runtime folder %s: refused, owned by user %u", path.c_str(), static_cast<unsigned>(status.st_uid));
        return false;
    }
    if ((status.st_mode & 0777) != 0700) {
        debugLogf("runtime folder %s: refused, mode %03o instead of 700", path.c_str(), static_cast<unsigned>(status.st_mode & 0777));
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> runtimeFolder()
{
    std::string path;
    if (auto runtime = absoluteEnvironmentPath("XDG_RUNTIME_DIR")) {
        path = *runtime + "/" + kRuntimeFolderName;
    } else {
        std::string temporary = absoluteEnvironmentPath("TMPDIR").value_or("/tmp");
        path = temporary + "/" + kRuntimeFolderName + "-" + std::to_string(::geteuid());
    }
    if (::mkdir(path.c_str(), 0700) == 0) {
        // The umask may have taken bits the owner needs; the folder is ours, so set them exactly.
        ::chmod(path.c_str(), 0700);
    } else if (errno != EEXIST) {
        debugLogf("runtime folder %s: cannot be created (errno %d)", path.c_str(), errno);
        return std::nullopt;
    }
    if (!isPrivateFolder(path)) return std::nullopt;
    return path + "/";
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

/*
 * Keeps the date of the last update check in a small JSON file, and decides where downloaded
 * installers go: a private folder under the temporary folder, and a path made of the service's
 * file name plus a plain extension from the download address. The date is read and rewritten
 * through the JSON file helpers, so other members of the file survive. The folder is checked
 * before each use, and a name becomes a path only after isUsableFileName accepts it.
 */
#include "online/update_files.h"

#include "online/json_answer_access.h"
#include "platform/debug_log.h"
#include "profiles/json_file.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane {
namespace {

constexpr const char* kLastTimeKey = "updatelasttime";
constexpr const char* kValueKey = "value";
constexpr size_t kMaxFileNameLength = 200;
// An extension longer than this is dropped whole, not shortened.
constexpr size_t kMaxExtensionLength = 8;

// The extension of the last path segment of an address ("deb" from "https://h/a/kb.deb?x=1"):
// letters and digits only; empty when there is none.
std::string_view addressExtension(std::string_view address)
{
    // Query and fragment are cut first, so a dot in "?v=1.2" is never taken as the extension.
    const size_t query = address.find_first_of("?#");
    if (query != std::string_view::npos) address = address.substr(0, query);
    const size_t slash = address.rfind('/');
    const std::string_view segment = slash == std::string_view::npos ? address : address.substr(slash + 1);
    const size_t dot = segment.rfind('.');
    // A dot at position 0 is a hidden name such as ".deb", which is treated as having no
    // extension.
    if (dot == std::string_view::npos || dot == 0) return {};
    const std::string_view extension = segment.substr(dot + 1);
    if (extension.empty() || extension.size() > kMaxExtensionLength) return {};
    for (const char c : extension) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) return {};
    }
    return extension;
}

}  // namespace

std::string todayText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a tm owned by this call, not a shared static one. tm_year counts from 1900
    // and tm_mon from 0, hence the +1900 and +1; month and day get no leading zero.
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
           std::to_string(local.tm_mday);
}

std::string readLastCheckDate(const std::string& path)
{
    const Json::Value root = readjsonFile(path);
    if (!root.isObject()) return {};
    // find looks the member up without adding it to the const root; a missing member gives an
    // empty date.
    const Json::Value* lastTime = root.find(kLastTimeKey, kLastTimeKey + std::char_traits<char>::length(kLastTimeKey));
    return lastTime != nullptr ? memberText(*lastTime, kValueKey) : std::string();
}

void writeLastCheckDate(const std::string& path, const std::string& date)
{
    Json::Value root = readjsonFile(path);
    // The file holds nothing but this date: a damaged one is replaced.
    if (!root.isObject()) root = Json::Value(Json::objectValue);
    Json::Value& lastTime = root[kLastTimeKey];
    // A member that is not an object, such as a bare string, is replaced so that "value" can be
    // set under it.
    if (!lastTime.isObject()) lastTime = Json::Value(Json::objectValue);
    lastTime[kValueKey] = date;
    writejsonFile(path, root);
}

std::string defaultDownloadFolder()
{
    const char* temporary = std::getenv("TMPDIR");
    // Only an absolute TMPDIR is used; a relative or empty one falls back to /tmp.
    std::string folder = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    if (folder.back() != '/') folder.push_back('/');
    return folder + "UpdateData/";
}

bool prepareDownloadFolder(const std::string& folder)
{
    // EEXIST is accepted because the folder may be left from an earlier run; its owner and mode
    // are checked below instead. Only the last segment is created, so the parent must already
    // exist.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        debugLogf("download folder %s: cannot be created (errno %d)", folder.c_str(), errno);
        return false;
    }
    struct stat status{};
    // lstat does not follow a symbolic link, so a link at this path fails S_ISDIR even when it
    // points to a folder. A folder writable by group or others is refused too.
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
        (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        debugLogf("download folder %s: refused, not a folder of this user closed to others", folder.c_str());
        return false;
    }
    return true;
}

bool isUsableFileName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxFileNameLength || name.front() == '.') return false;
    // ".." anywhere in the name is refused, which also refuses names such as "a..b".
    if (name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes below 0x20 and DEL are refused; bytes above 0x7F pass, so UTF-8 names are
        // kept.
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

std::string downloadFilePath(const std::string& folder, std::string_view name, std::string_view downloadAddress)
{
    if (!isUsableFileName(name)) return {};
    std::string path = folder + std::string(name);
    const std::string_view extension = addressExtension(downloadAddress);
    // Example: folder "/tmp/UpdateData/", name "KB" and address ".../kb_0103.deb?x=1" give
    // "/tmp/UpdateData/KB.deb"; without a plain extension the path is just folder + name.
    if (!extension.empty()) path += "." + std::string(extension);
    return path;
}

}  // namespace norvane

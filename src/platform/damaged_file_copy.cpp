/*
 * Saves the bytes of a damaged file under a new, time-stamped name beside it. A mutex-guarded,
 * process-wide set of path and bytes-hash pairs makes each content per path kept once per run;
 * free names are found by probing with lstat, and the copy is written by writeFileAtomically.
 */
#include "platform/damaged_file_copy.h"

#include "platform/atomic_file.h"
#include "platform/debug_log.h"

#include <ctime>
#include <functional>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace norvane {
namespace {

std::mutex keptMutex;
std::set<std::pair<std::string, size_t>> keptCopies;

std::string localTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool nameTaken(const std::string& path)
{
    struct stat status {};
    // lstat does not follow links, so a dangling link or any other entry already holding the name
    // counts as taken.
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

std::string keepDamagedCopy(const std::string& path, std::string_view bytes)
{
    if (bytes.empty()) return {};
    {
        std::lock_guard lock(keptMutex);
        // The pair is recorded before the write, so a write that fails is not tried again for the
        // same bytes in this run.
        if (!keptCopies.emplace(path, std::hash<std::string_view>{}(bytes)).second) return {};
    }
    const std::string base = path + ".damaged-" + localTimeStamp();
    std::string copy = base;
    // When the base name exists the tries are base-2, base-3 and so on, until lstat finds no
    // entry.
    for (int number = 2; nameTaken(copy); ++number) copy = base + "-" + std::to_string(number);
    if (!writeFileAtomically(copy, bytes)) {
        debugLogf("stored file %s is damaged and no copy could be kept", path.c_str());
        return {};
    }
    return copy;
}

}  // namespace norvane

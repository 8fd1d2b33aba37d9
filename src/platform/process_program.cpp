/*
 * Finds the file name of the program a process runs from the proc file system. It reads the target
 * of the exe link and cuts off the kernel's deleted marker. When that link yields nothing, it
 * falls back to the first line of comm.
 */
#include "platform/process_program.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace norvane {
namespace {

// The kernel marks the target of a program file replaced while it runs (an update, say).
constexpr std::string_view kDeletedSuffix = " (deleted)";

std::string linkedProgramName(const std::filesystem::path& processFolder)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(processFolder / "exe", error);
    // A link that cannot be read, such as a gone process or another user's, gives an empty name,
    // which sends the caller to comm.
    if (error) return {};
    std::string name = target.filename().string();
    if (name.ends_with(kDeletedSuffix)) name.resize(name.size() - kDeletedSuffix.size());
    return name;
}

std::string shortProcessName(const std::filesystem::path& processFolder)
{
    std::ifstream file(processFolder / "comm");
    std::string name;
    // A missing comm file leaves getline nothing to read, so the result stays empty.
    std::getline(file, name);
    return name;
}

}  // namespace

std::string processProgramName(long pid, const std::string& procRoot)
{
    // No process has a pid of zero or below, so no folder is looked up for one.
    if (pid <= 0) return {};
    const std::filesystem::path processFolder = std::filesystem::path(procRoot) / std::to_string(pid);
    std::string name = linkedProgramName(processFolder);
    return name.empty() ? shortProcessName(processFolder) : name;
}

}  // namespace norvane

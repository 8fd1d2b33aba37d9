#pragma once

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/types.h>

// What a running process has used so far, as the kernel counts it.
struct ProgramUsage {
    // User plus system time of all its threads, in seconds.
    double processorSeconds = 0;
    // How often any of its threads woke from a wait (voluntary context switches, summed over the
    // threads alive now).
    unsigned long long wakeUps = 0;
    bool ok = false;
};

inline ProgramUsage programUsage(pid_t pid)
{
    ProgramUsage usage;
    const std::string folder = "/proc/" + std::to_string(pid);
    std::ifstream stat(folder + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos) return usage;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    // After the command name: state is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) system = std::stoull(field);
    }
    usage.processorSeconds = static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));

    DIR* tasks = ::opendir((folder + "/task").c_str());
    if (tasks == nullptr) return usage;
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream status(folder + "/task/" + entry->d_name + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) usage.wakeUps += std::stoull(line.substr(24));
        }
    }
    ::closedir(tasks);
    usage.ok = true;
    return usage;
}

// The share of one core and the wake-ups per second between two readings `seconds` apart.
struct UsageRate {
    double coreShare = 0;
    double wakeUpsPerSecond = 0;
};

inline UsageRate usageRate(const ProgramUsage& before, const ProgramUsage& after, double seconds)
{
    const double wakeUps = after.wakeUps >= before.wakeUps ? static_cast<double>(after.wakeUps - before.wakeUps) : 0.0;
    return {(after.processorSeconds - before.processorSeconds) / seconds, wakeUps / seconds};
}

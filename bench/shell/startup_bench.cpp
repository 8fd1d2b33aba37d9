// Starts the program as a user would (on the display when there is one, otherwise offscreen) and
// measures the time
// from the process start to the main window shown, and the program's resident memory once it is
// up. Each run has its own runtime, settings and data folders, so the runs never meet each other
// or a copy of the program that is already running.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "private_program_environment.h"


namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 7;

bool hasDisplay()
{
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}
constexpr const char* kShownLine = "main window restored";
constexpr auto kTimeLimit = std::chrono::seconds(10);
// Time for the start-up work that follows the first show (the display-scale step at 100 ms).
constexpr auto kSettleTime = std::chrono::milliseconds(400);

struct RunResult {
    bool ok = false;
    double shownMs = 0;
    double residentMb = 0;
};

double residentMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

RunResult runOnce(const std::string& program)
{
    PrivateProgramEnvironment environment("startup", !hasDisplay(), {"NORVANE_DEBUG=1"});

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string programArgument = program;
    char* arguments[] = {programArgument.data(), nullptr};

    RunResult result;
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned == 0) {
        std::string output;
        char buffer[4096];
        while (Clock::now() - start < kTimeLimit && output.find(kShownLine) == std::string::npos) {
            pollfd entry{pipeFds[0], POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0) continue;
            const ssize_t size = ::read(pipeFds[0], buffer, sizeof buffer);
            if (size <= 0) break;
            output.append(buffer, static_cast<size_t>(size));
        }
        if (output.find(kShownLine) != std::string::npos) {
            result.shownMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::this_thread::sleep_for(kSettleTime);
            result.residentMb = residentMegabytes(pid);
            result.ok = true;
        }
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(pipeFds[0]);
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main()
{
    const std::string program = NORVANE_PROGRAM;
    std::vector<double> shown;
    std::vector<double> resident;
    for (int run = 0; run < kRuns; ++run) {
        const RunResult result = runOnce(program);
        if (!result.ok) {
            std::fprintf(stderr, "run %d: the main window was not shown within %lld s\n", run + 1,
                         static_cast<long long>(kTimeLimit.count()));
            return 1;
        }
        shown.push_back(result.shownMs);
        resident.push_back(result.residentMb);
    }
    std::printf("platform: %s\n", hasDisplay() ? "the display" : "offscreen");
    std::printf("start to main window shown: median %.0f ms, min %.0f ms, max %.0f ms over %d runs (target < 400 ms)\n",
                median(shown), *std::min_element(shown.begin(), shown.end()), *std::max_element(shown.begin(), shown.end()), kRuns);
    std::printf("resident memory after start: median %.1f MB, max %.1f MB (target < 80 MB)\n", median(resident),
                *std::max_element(resident.begin(), resident.end()));
    return 0;
}

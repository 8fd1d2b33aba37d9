// Starts the program as a user would (on the display when there is one, otherwise offscreen) and
// measures the time from the process start to the main window drawn for the first time, the
// processor time spent until then, and the program's resident memory once it is up; beside it, the
// same for a bare Qt window (one QLabel, bare_window.cpp), so that the figures can be read against
// what Qt itself costs on this machine at this moment. The two programs take turns, so a busy
// machine weighs on both alike.
//
// The runs are starts as they happen every day: the program's user files exist (one start made
// them before the runs). The first start, which makes them, is measured once on its own. The
// program's runtime, settings and data folders are its own, so the runs never meet a copy of the
// program that is already running or the user's files.
//
// On a screen wider than 1500 and higher than 960 pixels the program draws its window at 144 dpi,
// 2.25 times the pixels of the bare window; the figures compare like with like on a smaller screen,
// such as xvfb-run's default 1280 x 1024: `xvfb-run -a shell_startup_bench`.
//
// Usage: shell_startup_bench [--timeline] [PROGRAM [BARE_WINDOW]]
//   --timeline  also prints, for one start of the program, when each line of its debug output came
//               (milliseconds from the start), to see where the start-up time goes.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "private_program_environment.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 11;
constexpr double kTimeRatioTarget = 1.5;
constexpr double kExtraMemoryTargetMb = 8.0;

bool hasDisplay()
{
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}
// Both programs write this line once their window has been drawn.
constexpr const char* kShownLine = "main window painted";
constexpr auto kTimeLimit = std::chrono::seconds(10);
// Time for the start-up work that follows the first picture (the display-scale step at 100 ms, the
// fonts that wait for it).
constexpr auto kSettleTime = std::chrono::milliseconds(400);

struct TimedLine {
    double ms;
    std::string text;
};

struct RunResult {
    bool ok = false;
    double shownMs = 0;
    double processorMs = 0;
    double residentMb = 0;
    std::vector<TimedLine> lines;
};

// The processor time all threads of the process have had so far, which a busy machine stretches
// far less than the time on the clock.
double processorMilliseconds(pid_t pid)
{
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        unsigned long long runNs = 0;
        if (schedstat >> runNs) total += static_cast<double>(runNs) / 1e6;
    }
    return total;
}

double residentMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

RunResult runOnce(const std::string& program, PrivateProgramEnvironment& environment)
{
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
    const auto sinceStart = [&start] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned == 0) {
        std::string pending;
        char buffer[4096];
        bool shown = false;
        while (Clock::now() - start < kTimeLimit && !shown) {
            pollfd entry{pipeFds[0], POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0) continue;
            const ssize_t size = ::read(pipeFds[0], buffer, sizeof buffer);
            if (size <= 0) break;
            const double now = sinceStart();
            pending.append(buffer, static_cast<size_t>(size));
            for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                result.lines.push_back({now, pending.substr(0, end)});
                shown = shown || result.lines.back().text.find(kShownLine) != std::string::npos;
                pending.erase(0, end + 1);
            }
        }
        if (shown) {
            result.shownMs = result.lines.back().ms;
            result.processorMs = processorMilliseconds(pid);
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

struct Series {
    std::vector<double> shown;
    std::vector<double> processor;
    std::vector<double> resident;
};

void printSeries(const char* name, const Series& series)
{
    std::printf("%-12s drawn: median %5.1f ms (min %5.1f, max %5.1f), processor %5.1f ms   resident: median %5.1f MB "
                "(max %5.1f)\n",
                name, median(series.shown), *std::min_element(series.shown.begin(), series.shown.end()),
                *std::max_element(series.shown.begin(), series.shown.end()), median(series.processor),
                median(series.resident), *std::max_element(series.resident.begin(), series.resident.end()));
}

}  // namespace

int main(int argc, char** argv)
{
    bool timeline = false;
    std::vector<std::string> paths;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--timeline") == 0) {
            timeline = true;
        } else {
            paths.emplace_back(argv[index]);
        }
    }
    const std::string program = paths.size() > 0 ? paths[0] : NORVANE_PROGRAM;
    const std::string bare = paths.size() > 1 ? paths[1] : NORVANE_BARE_WINDOW;

    PrivateProgramEnvironment bareEnvironment("startup-bare", !hasDisplay(), {"NORVANE_DEBUG=1"});
    PrivateProgramEnvironment programEnvironment("startup", !hasDisplay(), {"NORVANE_DEBUG=1"});
    const RunResult firstStart = runOnce(program, programEnvironment);
    if (!firstStart.ok) {
        std::fprintf(stderr, "first start: the window was not drawn within %lld s\n", static_cast<long long>(kTimeLimit.count()));
        return 1;
    }

    const std::pair<const char*, const std::string*> programs[] = {{"bare window", &bare}, {"program", &program}};
    PrivateProgramEnvironment* environments[] = {&bareEnvironment, &programEnvironment};
    Series series[2];
    for (int run = 0; run < kRuns; ++run) {
        for (int which = 0; which < 2; ++which) {
            const RunResult result = runOnce(*programs[which].second, *environments[which]);
            if (!result.ok) {
                std::fprintf(stderr, "%s, run %d: the window was not drawn within %lld s\n", programs[which].first,
                             run + 1, static_cast<long long>(kTimeLimit.count()));
                return 1;
            }
            series[which].shown.push_back(result.shownMs);
            series[which].processor.push_back(result.processorMs);
            series[which].resident.push_back(result.residentMb);
        }
    }
    std::printf("platform: %s, %d runs each, taking turns; start to first picture\n", hasDisplay() ? "the display" : "offscreen",
                kRuns);
    printSeries(programs[0].first, series[0]);
    printSeries(programs[1].first, series[1]);
    const double ratio = median(series[1].shown) / median(series[0].shown);
    const double extra = median(series[1].resident) - median(series[0].resident);
    const double processorRatio = median(series[1].processor) / median(series[0].processor);
    std::printf("program / bare window: time %.2fx (target <= %.1fx; processor time %.2fx), memory %+.1f MB "
                "(target <= +%.0f MB)\n",
                ratio, kTimeRatioTarget, processorRatio, extra, kExtraMemoryTargetMb);

    std::printf("the program's first start (making its user files): %.1f ms, processor %.1f ms\n", firstStart.shownMs,
                firstStart.processorMs);

    if (timeline) {
        const RunResult result = runOnce(program, programEnvironment);
        std::printf("\ntimeline of one start of the program (ms from the start, debug output):\n");
        for (const TimedLine& line : result.lines) std::printf("%7.1f  %s\n", line.ms, line.text.c_str());
    }
    return 0;
}

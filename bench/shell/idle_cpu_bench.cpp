// Measures what the program uses while nothing happens: it runs offscreen on the simulated
// keyboard (connected by cable, or through its receiver), and after it has synchronised the
// keyboard its processor time (user plus system) and its wake-ups over the measured time are read
// from the kernel.
//   idle_cpu_bench [--seconds=N] [wired|receiver|both]...   (default: 30 s, wired)
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "private_program_environment.h"
#include "program_usage.h"

namespace {

constexpr auto kSettleTime = std::chrono::seconds(4);

// The program's use over the measured time; a negative share when it could not be measured.
UsageRate idleUsage(const std::string& program, const std::string& simulation, std::chrono::seconds measured)
{
    PrivateProgramEnvironment environment("idle", true);

    std::string programArgument = program;
    std::string option = "--simulate=" + simulation;
    char* arguments[] = {programArgument.data(), option.data(), nullptr};
    pid_t pid = 0;
    UsageRate rate{-1, 0};
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environment.data()) == 0) {
        std::this_thread::sleep_for(kSettleTime);
        const ProgramUsage before = programUsage(pid);
        std::this_thread::sleep_for(measured);
        const ProgramUsage after = programUsage(pid);
        if (before.ok && after.ok) rate = usageRate(before, after, std::chrono::duration<double>(measured).count());
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    return rate;
}

}  // namespace

int main(int argc, char** argv)
{
    std::chrono::seconds measured(30);
    std::vector<std::string> simulations;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--seconds=", 0) == 0) {
            measured = std::chrono::seconds(std::max(1, std::atoi(argument.c_str() + 10)));
        } else {
            simulations.push_back(argument);
        }
    }
    if (simulations.empty()) simulations.push_back("wired");
    for (const std::string& simulation : simulations) {
        const UsageRate rate = idleUsage(NORVANE_PROGRAM, simulation, measured);
        if (rate.coreShare < 0) {
            std::fprintf(stderr, "--simulate=%s: the program could not be measured\n", simulation.c_str());
            return 1;
        }
        std::printf("idle with the keyboard connected (--simulate=%s): %.2f %% of one core (target < 1 %%), "
                    "%.1f wake-ups/s, over %lld s\n",
                    simulation.c_str(), rate.coreShare * 100.0, rate.wakeUpsPerSecond, static_cast<long long>(measured.count()));
    }
    return 0;
}

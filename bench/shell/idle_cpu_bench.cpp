// Measures the processor time the program uses while nothing happens: it runs offscreen on the
// simulated keyboard (connected by cable, or through its receiver), and after it has synchronised
// the keyboard its user and system time over 30 s is read from the kernel (as getrusage gives it).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "private_program_environment.h"


namespace {

constexpr auto kSettleTime = std::chrono::seconds(4);
constexpr auto kMeasuredTime = std::chrono::seconds(30);

// User plus system time of the process so far, in seconds; negative when it is gone.
double processorSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos) return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    // After the command name: state is field 3; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) system = std::stoull(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The program's share of one core over the measured time, -1 when it could not be measured.
double idleShare(const std::string& program, const std::string& simulation)
{
    PrivateProgramEnvironment environment("idle", true);

    std::string programArgument = program;
    std::string option = "--simulate=" + simulation;
    char* arguments[] = {programArgument.data(), option.data(), nullptr};
    pid_t pid = 0;
    double share = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environment.data()) == 0) {
        std::this_thread::sleep_for(kSettleTime);
        const double before = processorSeconds(pid);
        std::this_thread::sleep_for(kMeasuredTime);
        const double after = processorSeconds(pid);
        if (before >= 0 && after >= 0) share = (after - before) / std::chrono::duration<double>(kMeasuredTime).count();
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    return share;
}

}  // namespace

int main(int argc, char** argv)
{
    // The links to measure: "wired" by default, or those given ("wired", "receiver", "both").
    std::vector<std::string> simulations(argv + 1, argv + argc);
    if (simulations.empty()) simulations.push_back("wired");
    for (const std::string& simulation : simulations) {
        const double share = idleShare(NORVANE_PROGRAM, simulation);
        if (share < 0) {
            std::fprintf(stderr, "--simulate=%s: the program could not be measured\n", simulation.c_str());
            return 1;
        }
        std::printf("idle processor time with the keyboard connected (--simulate=%s): %.2f %% of one core over %lld s "
                    "(target < 1 %%)\n",
                    simulation.c_str(), share * 100.0, static_cast<long long>(kMeasuredTime.count()));
    }
    return 0;
}

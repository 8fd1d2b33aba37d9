// Measures what the whole program uses while its keyboard lights, per scenario: its processor time
// (user plus system, as a share of one core) and its wake-ups per second over the measured time.
// The program runs on a virtual X server (Xvfb) with the simulated keyboard by cable; the light
// mode is set with the simulated keyboard's light keys (as norvane-ctl sim light does), and the
// window is hidden with a click on its close button (xdotool). The outside colour comes as the
// audio capture program sends it (WM_COPYDATA, dwData 2): the program takes copy data only from the
// capture program it started, so for the streamed scenarios it runs from a folder of its own where
// the outside colour feeder stands in for "AudioRecord" (a separate process, not measured).
//   lighting_cpu_bench [--seconds=N] [--program=PATH] [scenario...]
//       defaults: 30 s, every scenario, the program of this build (another build's, to compare)
// Scenarios: animated-hidden, animated-shown, static-shown, stream-30, stream-30-hidden, no-device.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/registered_messages.h"
#include "platform/window_messenger.h"
#include "feed_control.h"
#include "private_program_environment.h"
#include "program_usage.h"
#include "shell/simulation_plug_message.h"

namespace {

using namespace norvane;
using Clock = std::chrono::steady_clock;

struct Scenario {
    const char* name;
    const char* description;
    const char* simulate;  // empty: the hardware (no keyboard here)
    int lightModeCode;     // -1: the keyboard's own mode left as it is
    bool hideWindow;
    int streamFramesPerSecond;
    double coreShareTarget;    // negative: none
    double wakeUpsTarget;      // negative: none
};

// The column wave at its fastest speed steps on every tick of the step clock.
constexpr Scenario kScenarios[] = {
    {"animated-hidden", "onboard animated mode (1, speed 4), window hidden", "wired", 1, true, 0, 0.002, -1},
    {"animated-shown", "onboard animated mode (1, speed 4), window shown", "wired", 1, false, 0, 0.02, -1},
    {"static-shown", "static mode (6), window shown", "wired", 6, false, 0, 0.003, -1},
    {"stream-30", "outside colour (30) streamed at 100 frames/s, window shown", "wired", 30, false, 100, 0.02, -1},
    {"stream-30-hidden", "outside colour (30) streamed at 100 frames/s, window hidden", "wired", 30, true, 100, -1, -1},
    {"no-device", "no keyboard", "", -1, false, 0, -1, 0},
};

constexpr auto kStartLimit = std::chrono::seconds(15);
// The keyboard is synchronised 500 ms after it was found; the rest lets the start-up work end.
constexpr auto kSettleTime = std::chrono::seconds(4);
constexpr auto kModeSettleTime = std::chrono::seconds(1);
constexpr uint32_t kAnswerLimitMs = 1000;

std::string run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        ::pclose(pipe);
    }
    return output;
}

// A virtual X server of its own for as long as the object lives.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int number = 90;
        while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
               std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
            ++number;
        }
        name_ = ":" + std::to_string(number);
        std::string program = "Xvfb";
        std::string screen = "-screen";
        std::string screenNumber = "0";
        std::string geometry = "1280x800x24";
        std::string noTcp = "-nolisten";
        std::string tcp = "tcp";
        char* arguments[] = {program.data(), name_.data(), screen.data(), screenNumber.data(), geometry.data(),
                             noTcp.data(), tcp.data(), nullptr};
        if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, arguments, environ) != 0) pid_ = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (pid_ != 0 && !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~VirtualDisplay()
    {
        if (pid_ == 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return pid_ != 0; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    pid_t pid_ = 0;
};

// The user's click on the window's close button ("closebtn", 30 px left of the top-right corner).
// Without a tray the window minimises itself; without a window manager (as on Xvfb) nothing takes
// that up and the window stays mapped, but the program counts it hidden all the same. False when
// the window was not found.
bool clickCloseButton()
{
    return run("w=$(xdotool search --onlyvisible --name 'Norvane RT-C350' | head -n 1); [ -n \"$w\" ] || exit; "
               "eval \"$(xdotool getwindowgeometry --shell \"$w\")\"; "
               "xdotool mousemove $((X + WIDTH - 30)) $((Y + 28)) click 1 mousemove 0 0; echo clicked")
               .find("clicked") != std::string::npos;
}

// The program beside the outside colour feeder, in a folder of its own inside `folder`: the
// program's file linked (or copied: the program finds its data beside its own file), the rest of
// its folder linked, and the feeder as its capture program. The program's path; empty on failure.
std::string programBesideFeeder(const std::filesystem::path& program, const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path copy = folder / "program";
    fs::create_directories(copy, error);
    for (const fs::directory_entry& entry : fs::directory_iterator(program.parent_path(), error)) {
        const fs::path name = entry.path().filename();
        if (name == program.filename() || name == "AudioRecord") continue;
        fs::create_symlink(entry.path(), copy / name, error);
    }
    fs::create_symlink(NORVANE_OUTSIDE_COLOUR_FEEDER, copy / "AudioRecord", error);
    if (error) return {};
    fs::create_hard_link(program, copy / program.filename(), error);
    if (error) fs::copy_file(program, copy / program.filename(), error);
    return error ? std::string() : (copy / program.filename()).string();
}

struct Measurement {
    bool ok = false;
    std::string failure;
    UsageRate rate;
    double framesFedPerSecond = 0;
};

Measurement measure(const std::string& installedProgram, const Scenario& scenario, std::chrono::seconds measured)
{
    Measurement result;
    const bool streaming = scenario.streamFramesPerSecond > 0;
    char controlPattern[] = "/tmp/norvane-feed-XXXXXX";
    const int controlFd = streaming ? ::mkstemp(controlPattern) : -1;
    if (controlFd >= 0) ::close(controlFd);
    const std::string controlPath = controlFd >= 0 ? controlPattern : "";
    PrivateProgramEnvironment environment(scenario.name, false, {std::string(kFeedControlVariable) + "=" + controlPath});
    // This process finds the program's window in the program's own runtime folder.
    ::setenv("XDG_RUNTIME_DIR", environment.runtimeFolder().c_str(), 1);
    FeedControl* control = streaming ? mapFeedControl(controlPath) : nullptr;
    const std::string program =
        streaming ? programBesideFeeder(installedProgram, std::filesystem::path(environment.runtimeFolder()).parent_path())
                  : installedProgram;
    const auto removeControl = [&] {
        unmapFeedControl(control);
        if (!controlPath.empty()) std::filesystem::remove(controlPath);
    };
    if (streaming && (control == nullptr || program.empty())) {
        removeControl();
        result.failure = "the outside colour feeder could not be set up";
        return result;
    }

    std::string programArgument = program;
    std::string option = std::string("--simulate=") + scenario.simulate;
    std::vector<char*> arguments{programArgument.data()};
    if (*scenario.simulate != '\0') arguments.push_back(option.data());
    arguments.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments.data(), environment.data()) != 0) {
        result.failure = "the program could not be started";
        return result;
    }

    const auto finish = [&] {
        if (control != nullptr) control->framesPerSecond.store(0);
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        removeControl();
    };
    WindowHandle window;
    for (const auto deadline = Clock::now() + kStartLimit; !window.valid() && Clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
    }
    if (!window.valid()) {
        finish();
        result.failure = "the program's window did not come up";
        return result;
    }
    std::this_thread::sleep_for(kSettleTime);
    run("xdotool mousemove 0 0");

    if (scenario.lightModeCode >= 0) {
        const WindowMessage lightKeys{registerWindowMessage(kSimulatedPlugMessageName), kSimulatedLightKeys,
                                      simulatedLightSetting(static_cast<uint8_t>(scenario.lightModeCode), 4, 4), {}};
        if (sendMessage(window, lightKeys, kAnswerLimitMs).answer != kSimulatedPlugDone) {
            finish();
            result.failure = "the simulated keyboard's light keys did not answer";
            return result;
        }
        std::this_thread::sleep_for(kModeSettleTime);
    }
    if (scenario.hideWindow) {
        if (!clickCloseButton()) {
            finish();
            result.failure = "the window's close button could not be clicked";
            return result;
        }
        std::this_thread::sleep_for(kModeSettleTime);
    }

    if (control != nullptr) {
        control->framesPerSecond.store(static_cast<uint32_t>(scenario.streamFramesPerSecond));
        std::this_thread::sleep_for(kModeSettleTime);
    }
    const uint64_t fedBefore = control != nullptr ? control->taken.load() : 0;
    const ProgramUsage before = programUsage(pid);
    std::this_thread::sleep_for(measured);
    const ProgramUsage after = programUsage(pid);
    const uint64_t fedAfter = control != nullptr ? control->taken.load() : 0;
    finish();

    const double seconds = std::chrono::duration<double>(measured).count();
    result.ok = before.ok && after.ok;
    if (!result.ok) result.failure = "the program ended while it was measured";
    result.rate = usageRate(before, after, seconds);
    result.framesFedPerSecond = static_cast<double>(fedAfter - fedBefore) / seconds;
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    std::chrono::seconds measured(30);
    std::string program = NORVANE_PROGRAM;
    std::vector<std::string> chosen;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--seconds=", 0) == 0) {
            measured = std::chrono::seconds(std::max(1, std::atoi(argument.c_str() + 10)));
        } else if (argument.rfind("--program=", 0) == 0) {
            program = argument.substr(10);
        } else {
            chosen.push_back(argument);
        }
    }
    VirtualDisplay display;
    if (!display.ok()) {
        std::fprintf(stderr, "no virtual X server (Xvfb) could be started\n");
        return 1;
    }
    ::setenv("DISPLAY", display.name().c_str(), 1);

    int status = 0;
    for (const Scenario& scenario : kScenarios) {
        if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), scenario.name) == chosen.end()) continue;
        const Measurement result = measure(program, scenario, measured);
        if (!result.ok) {
            std::fprintf(stderr, "%s: %s\n", scenario.name, result.failure.c_str());
            status = 1;
            continue;
        }
        std::printf("%-16s %-60s %6.3f %% of one core", scenario.name, scenario.description, result.rate.coreShare * 100.0);
        if (scenario.coreShareTarget >= 0) std::printf(" (target < %.1f %%)", scenario.coreShareTarget * 100.0);
        std::printf(", %6.1f wake-ups/s", result.rate.wakeUpsPerSecond);
        if (scenario.wakeUpsTarget >= 0) std::printf(" (target %.0f)", scenario.wakeUpsTarget);
        if (scenario.streamFramesPerSecond > 0) std::printf(", %.0f frames/s fed", result.framesFedPerSecond);
        std::printf(", over %lld s\n", static_cast<long long>(measured.count()));
    }
    return status;
}

// Measures what the music light costs while music plays: the processor time (user plus system, as a
// share of one core) of the program and of its capture program AudioRecord over the measured time.
// The program runs offscreen with the simulated keyboard by cable in the music mode (29); the
// capture program it started records a PulseAudio daemon of the bench's own, into whose null sink
// a melody of short notes plays.
//   music_light_cpu_bench [--seconds=N] [--program=PATH]
//       defaults: 30 s, the program of this build (another build's, to compare)
#include "capture_test_support.h"
#include "platform/endpoint_socket.h"
#include "platform/registered_messages.h"
#include "platform/window_messenger.h"
#include "private_program_environment.h"
#include "program_usage.h"
#include "shell/simulation_plug_message.h"

#include <algorithm>
#include <atomic>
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

namespace {

using namespace norvane;
using Clock = std::chrono::steady_clock;

constexpr double kProgramTarget = 0.03;
constexpr double kCaptureTarget = 0.02;
constexpr auto kStartLimit = std::chrono::seconds(15);
constexpr auto kSettleTime = std::chrono::seconds(4);
constexpr uint32_t kAnswerLimitMs = 1000;
constexpr double kNotesHz[] = {440.0, 554.4, 659.3, 880.0, 659.3, 554.4};
constexpr auto kNoteLength = std::chrono::milliseconds(250);

// Polls every 50 ms until the limit passes, then checks once more, so a condition that turns true
// just at the deadline still counts as met.
template <typename Condition>
bool waitFor(Condition condition, std::chrono::seconds limit)
{
    for (const auto deadline = Clock::now() + limit; Clock::now() < deadline;) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
}

// The process that owns a window's endpoint; -1 when there is none.
pid_t windowOwner(const WindowHandle& window)
{
    // Connects to the window's endpoint and asks which process of the same user holds the other
    // end; an invalid window, a failed connection or an unknown peer all give -1.
    ConnectStatus status;
    const int fd = window.valid() ? connectEndpoint(window.path, kAnswerLimitMs, status) : -1;
    const std::optional<pid_t> owner = fd >= 0 ? sameUserPeerProcess(fd) : std::nullopt;
    if (fd >= 0) ::close(fd);
    return owner.value_or(-1);
}

// One note after another until stop.
void playMelody(const std::string& server, const std::atomic<bool>& stop)
{
    // The stop flag is read only between notes, so stopping can wait up to one note length; the
    // index wraps, so the six notes repeat every 1.5 s.
    for (size_t note = 0; !stop.load(); ++note) {
        // A new player for each note, which lives for that note's length.
        audio_record::test::TonePlayer tone(server, kNotesHz[note % std::size(kNotesHz)], 0.5);
        std::this_thread::sleep_for(kNoteLength);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::chrono::seconds measured(30);
    std::string program = NORVANE_PROGRAM;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Values below 1, and text that is not a number (atoi gives 0), become 1 second.
        if (argument.rfind("--seconds=", 0) == 0) measured = std::chrono::seconds(std::max(1, std::atoi(argument.c_str() + 10)));
        // Any argument other than these two is ignored.
        if (argument.rfind("--program=", 0) == 0) program = argument.substr(10);
    }
    char soundFolderPattern[] = "/tmp/norvane-music-bench-XXXXXX";
    const std::string soundFolder = ::mkdtemp(soundFolderPattern);
    // Stays 1 unless all four usage readings succeed.
    int status = 1;
    {
        // The inner scope ends the program, the environment and the daemon before the sound folder
        // is removed below.
        audio_record::test::PulseDaemon daemon(soundFolder);
        if (!daemon.running()) {
            std::fprintf(stderr, "pulseaudio could not be started:\n%s\n", daemon.log().c_str());
            std::filesystem::remove_all(soundFolder);
            return 1;
        }
        // The program and the capture program it starts both reach this daemon through
        // PULSE_SERVER.
        PrivateProgramEnvironment environment("music-light", true, {"PULSE_SERVER=" + daemon.server()});
        ::setenv("XDG_RUNTIME_DIR", environment.runtimeFolder().c_str(), 1);

        std::string option = "--simulate=wired";
        char* arguments[] = {program.data(), option.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environment.data()) != 0) {
            std::fprintf(stderr, "the program could not be started\n");
            return 1;
        }
        WindowHandle window;
        pid_t capture = -1;
        // Waits for both the program's window and the capture window, whose owner gives the
        // capture program's process id.
        const bool up = waitFor(
            [&] {
                window = findWindow(std::string(audio_record::kMainWindowClassName), std::string(audio_record::kMainWindowTitle));
                capture = windowOwner(findWindow(std::string(audio_record::kCaptureClassName), std::string(audio_record::kCaptureTitle)));
                return window.valid() && capture > 0;
            },
            kStartLimit);
        std::this_thread::sleep_for(kSettleTime);
        // Sets light mode 29, the music mode, through the simulated keyboard's light keys, as a
        // key press would.
        const WindowMessage lightKeys{registerWindowMessage(kSimulatedPlugMessageName), kSimulatedLightKeys, simulatedLightSetting(29, 4, 4), {}};
        if (!up) {
            std::fprintf(stderr, "the program or its capture program did not come up\n");
        } else if (sendMessage(window, lightKeys, kAnswerLimitMs).answer != kSimulatedPlugDone) {
            std::fprintf(stderr, "the simulated keyboard's light keys did not answer\n");
        } else {
            std::atomic<bool> stop{false};
            std::thread melody([&] { playMelody(daemon.server(), stop); });
            // The melody plays for 2 s before the first reading, so the measured time starts with
            // music already playing.
            std::this_thread::sleep_for(std::chrono::seconds(2));
            // Each program is read just before and just after the measured wait, so both readings
            // cover the same span.
            const ProgramUsage programBefore = programUsage(pid);
            const ProgramUsage captureBefore = programUsage(capture);
            std::this_thread::sleep_for(measured);
            const ProgramUsage programAfter = programUsage(pid);
            const ProgramUsage captureAfter = programUsage(capture);
            stop.store(true);
            melody.join();
            // Rates are divided by the requested measuring time, not the time that actually passed
            // between the readings.
            const double seconds = std::chrono::duration<double>(measured).count();
            // Any failed reading, which happens when either program has ended, discards both
            // results.
            if (programBefore.ok && programAfter.ok && captureBefore.ok && captureAfter.ok) {
                const UsageRate programRate = usageRate(programBefore, programAfter, seconds);
                const UsageRate captureRate = usageRate(captureBefore, captureAfter, seconds);
                // The targets are only printed beside the figures; the exit status does not depend
                // on them.
                std::printf("program (mode 29, music)  %6.3f %% of one core (target < %.0f %%), %6.1f wake-ups/s, over %lld s\n",
                            programRate.coreShare * 100.0, kProgramTarget * 100.0, programRate.wakeUpsPerSecond,
                            static_cast<long long>(measured.count()));
                std::printf("AudioRecord (music)       %6.3f %% of one core (target < %.0f %%), %6.1f wake-ups/s, over %lld s\n",
                            captureRate.coreShare * 100.0, kCaptureTarget * 100.0, captureRate.wakeUpsPerSecond,
                            static_cast<long long>(measured.count()));
                status = 0;
            } else {
                std::fprintf(stderr, "a program ended while it was measured\n");
            }
        }
        ::kill(pid, SIGTERM);
        int exitStatus = 0;
        ::waitpid(pid, &exitStatus, 0);
    }
    // Removes whatever the daemon left in the sound folder, once the daemon has stopped.
    std::filesystem::remove_all(soundFolder);
    return status;
}

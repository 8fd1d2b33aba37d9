// Measures the processor time of the capture program AudioRecord: first while it is closed (it
// waits for the main window's messages and should use nothing), then while it is open and a tone
// plays (it analyses and sends 50 frames a second; the target is under 2 % of one core). It runs
// with a PulseAudio daemon of its own (a null sink as the default output) and a stand-in for the
// main window that receives the frames. Usage: audio_record_cpu_bench [SECONDS per phase, default 10]
#include "capture_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace norvane::audio_record;
using namespace norvane::audio_record::test;

// User plus system time of the process so far, in seconds; negative when it cannot be read.
double processorSeconds(pid_t pid)
{
    clockid_t clock;
    timespec time{};
    if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &time) != 0) return -1;
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// The program's share of one core over the time, in percent; negative when it could not be measured.
double shareOverPercent(pid_t pid, std::chrono::seconds duration)
{
    const double before = processorSeconds(pid);
    std::this_thread::sleep_for(duration);
    const double after = processorSeconds(pid);
    if (before < 0 || after < 0) return -1;
    return (after - before) / static_cast<double>(duration.count()) * 100.0;
}

struct PrivateFolder {
    std::string path;
    PrivateFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "norvane-audio-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        std::filesystem::create_directory(path + "/runtime");
        std::filesystem::permissions(path + "/runtime", std::filesystem::perms::owner_all);
    }
    ~PrivateFolder() { std::filesystem::remove_all(path); }
};

}  // namespace

int main(int argc, char** argv)
{
    const std::chrono::seconds measured(argc > 1 ? std::max(1, std::atoi(argv[1])) : 10);
    PrivateFolder folder;
    ::setenv("XDG_RUNTIME_DIR", (folder.path + "/runtime").c_str(), 1);
    ::setenv("PULSE_COOKIE", (folder.path + "/cookie").c_str(), 1);
    PulseDaemon daemon(folder.path + "/sound-server");
    if (!daemon.running()) {
        std::fprintf(stderr, "pulseaudio cannot start here; nothing measured\n%s", daemon.log().c_str());
        return 1;
    }
    ::setenv("PULSE_SERVER", daemon.server().c_str(), 1);

    FrameReceiver mainWindow;
    auto capture = startCaptureProgram(folder.path + "/capture.log");
    const bool ready = mainWindow.opened() && waitUntil([] { return norvane::findWindow(std::string(kCaptureClassName), std::string(kCaptureTitle)).valid(); }, 5s);
    if (!ready || mainWindow.sendCode(kIntroduce) != 1) {
        std::fprintf(stderr, "the capture program did not start\n%s", capture->errorOutput().c_str());
        return 1;
    }
    const double closed = shareOverPercent(capture->pid(), measured);

    TonePlayer tone(daemon.server(), 1000.0, 0.5);
    mainWindow.sendCode(kPrepare);
    mainWindow.sendCode(kStartSending);
    std::this_thread::sleep_for(2s);
    const size_t framesBefore = mainWindow.frameCount();
    const double open = shareOverPercent(capture->pid(), measured);
    const double framesPerSecond = static_cast<double>(mainWindow.frameCount() - framesBefore) / static_cast<double>(measured.count());

    mainWindow.sendCode(kStopSending);
    mainWindow.sendCode(kRelease);
    mainWindow.sendCode(kEnd);
    capture->waitForExit(3s);
    if (closed < 0 || open < 0 || !tone.playing()) {
        std::fprintf(stderr, "the capture program could not be measured\n");
        return 1;
    }
    std::printf("AudioRecord closed: %.3f %% of one core over %lld s (target about 0)\n", closed, static_cast<long long>(measured.count()));
    std::printf("AudioRecord open, tone playing: %.2f %% of one core over %lld s at %.1f frames/s (target < 2 %%)\n", open,
                static_cast<long long>(measured.count()), framesPerSecond);
    return 0;
}

/*
 * Helpers that let the capture program's tests run it as a real process. ChildProcess spawns a
 * program with a changed environment, sends its standard error to a file, and reaps the process
 * with SIGTERM and then SIGKILL. FrameReceiver opens a message endpoint under the main window's
 * class and title. It decodes arriving frames under a mutex, so that test threads can count them
 * or wait for a matching one, and it sends control codes to the capture window. PulseDaemon starts
 * a private sound server with a null sink. TonePlayer plays a sine into that server on a thread of
 * its own until it is destroyed.
 */
#include "capture_test_support.h"

#include "platform/registered_messages.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <pulse/simple.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, read by environmentWith to build a child's environment.
extern char** environ;

namespace norvane::audio_record::test {
namespace {

constexpr uint32_t kToneRate = 48000;
// 960 samples at 48000 Hz make one 20 ms block.
constexpr size_t kToneBlock = 960;

// True only when a connect to the Unix socket succeeds, which means the daemon is listening there,
// not merely that the file exists.
bool socketAccepts(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its terminating null must fit in sun_path; the memcpy below copies the
    // terminator too.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return connected;
}

// The test's environment with some variables set anew.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        // The name keeps its '=', so a change such as "HOME=/x" replaces "HOME=/root" and leaves
        // "HOMEDIR=..." alone. An entry with no '=' gives an empty name, which every change
        // matches, so such an entry is dropped whenever there are changes.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        bool replaced = false;
        for (const std::string& change : changes) replaced = replaced || change.starts_with(name);
        if (!replaced) variables.push_back(variable);
    }
    // The changes go after the kept variables, so each changed name appears exactly once.
    variables.insert(variables.end(), changes.begin(), changes.end());
    return variables;
}

}  // namespace

// The condition is checked before any deadline test, so a zero limit still checks it once:
// waitForExit(0ms) relies on this to poll without blocking. Between checks the loop sleeps 10 ms.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& errorFile,
                           const std::vector<std::string>& environmentChanges)
    : errorFile_(errorFile)
{
    // The char* arrays point into these string stores, so the stores must live until posix_spawnp
    // returns; argv[0] is the program name.
    std::vector<std::string> environmentStore = environmentWith(environmentChanges);
    std::vector<char*> environment;
    for (std::string& variable : environmentStore) environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::vector<std::string> argumentStore{program};
    argumentStore.insert(argumentStore.end(), arguments.begin(), arguments.end());
    std::vector<char*> argumentList;
    for (std::string& argument : argumentStore) argumentList.push_back(argument.data());
    argumentList.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is discarded; standard error goes to a file that is truncated on every start
    // and readable only by the owner (0600).
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawnp searches PATH; pid_ is set only when the spawn succeeds.
    if (posix_spawnp(&pid, program.c_str(), &actions, nullptr, argumentList.data(), environment.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    // The process is asked to stop first and given up to 5 s. After that it is killed and reaped
    // with a blocking waitpid, so no zombie is left behind.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (!waitForExit(5s)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

// Returns nullopt when no process is running or it has not ended within the limit. Once the
// process is reaped, pid_ becomes -1, so later calls and the destructor do nothing. A death by
// signal is reported as 128 plus the signal: SIGTERM (15) gives 143.
std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeLimit)
{
    if (pid_ <= 0) return std::nullopt;
    int status = 0;
    const bool ended = waitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, timeLimit);
    if (!ended) return std::nullopt;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads the whole error file again on each call, so it shows everything written up to that moment.
std::string ChildProcess::errorOutput() const
{
    std::ifstream file(errorFile_);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::unique_ptr<ChildProcess> startCaptureProgram(const std::string& errorFile)
{
    return std::make_unique<ChildProcess>(NORVANE_AUDIO_RECORD, std::vector<std::string>{}, errorFile, std::vector<std::string>{"NORVANE_DEBUG=1"});
}

// The registered id of the message name is the message id that sendCode uses.
FrameReceiver::FrameReceiver() : audioRecordMessage_(registerWindowMessage(kAudioRecordMessageName))
{
    MessageEndpoint::OpenError error;
    endpoint_ = MessageEndpoint::open(std::string(kMainWindowClassName), std::string(kMainWindowTitle),
                                      [this](const WindowMessage& message) { return onMessage(message); }, error);
}

int64_t FrameReceiver::onMessage(const WindowMessage& message)
{
    // Anything but a frame payload is answered 0.
    if (message.message != WM_COPYDATA || message.copyData.dwData != kAudioFrameData) return 0;
    Frame frame{};
    const std::vector<uint8_t>& bytes = message.copyData.bytes;
    // A frame of any other size is kept as all -1, which no test takes for a frame.
    if (bytes.size() != kFrameBytes) {
        frame.fill(-1);
    } else {
        for (size_t index = 0; index < frame.size(); ++index) {
            const uint8_t* value = &bytes[4 * index];
            // The top byte is widened to uint32_t before the shift by 24, so a byte above 0x7F
            // does not overflow int; for example, FF FF FF FF decodes to -1.
            frame[index] = static_cast<int32_t>(value[0] | value[1] << 8 | value[2] << 16 | static_cast<uint32_t>(value[3]) << 24);
        }
    }
    // Decoding happens outside the lock; only the append and the wake-up are guarded.
    std::lock_guard lock(mutex_);
    frames_.push_back(frame);
    arrived_.notify_all();
    return 1;
}

size_t FrameReceiver::frameCount() const
{
    std::lock_guard lock(mutex_);
    return frames_.size();
}

std::optional<Frame> FrameReceiver::waitForFrame(const std::function<bool(const Frame&)>& test, std::chrono::milliseconds timeLimit)
{
    std::unique_lock lock(mutex_);
    // Only frames that arrive after the call are tested. `next` keeps the scan position across
    // wake-ups, so each frame is tested once. The result is nullopt when the time runs out.
    size_t next = frames_.size();
    std::optional<Frame> found;
    arrived_.wait_for(lock, timeLimit, [&] {
        for (; next < frames_.size() && !found; ++next) {
            if (test(frames_[next])) found = frames_[next];
        }
        return found.has_value();
    });
    return found;
}

int64_t FrameReceiver::sendCode(uint64_t code, int64_t lParam) const
{
    // The capture window is looked up on every call, so a restarted capture program is found
    // again.
    const WindowHandle capture = findWindow(std::string(kCaptureClassName), std::string(kCaptureTitle));
    const SendResult result = sendMessage(capture, WindowMessage{audioRecordMessage_, code, lParam, {}}, 2000);
    // -1 for any outcome other than an answer within the 2000 ms, which keeps it apart from the
    // session's own answers of 0 and 1.
    return result.status == SendStatus::Answered ? result.answer : -1;
}

PulseDaemon::PulseDaemon(const std::string& folder)
{
    const std::string home = folder + "/home";
    const std::string runtime = folder + "/pulse";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(runtime);
    const std::string socket = runtime + "/native";
    // The server string that clients such as TonePlayer and pactl are given, pointing at the
    // socket loaded below.
    server_ = "unix:" + socket;

    // Its own home and runtime folders; as root it needs --system=no and refuses nothing else.
    process_ = std::make_unique<ChildProcess>(
        "pulseaudio",
        std::vector<std::string>{"-n", "--daemonize=no", "--system=no", "--disallow-exit", "--exit-idle-time=-1", "--use-pid-file=no",
                                 "--disable-shm=yes", "--realtime=no", "--high-priority=no", "--log-target=stderr",
                                 "-L", "module-null-sink sink_name=norvane_test_output rate=48000",
                                 "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket},
        folder + "/pulseaudio.log",
        std::vector<std::string>{"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config", "XDG_RUNTIME_DIR=" + runtime, "PULSE_RUNTIME_PATH=" + runtime});
    // The wait ends early if the daemon exits. The final socket check tells that case apart from a
    // daemon that is ready, so running_ is true only when the socket accepts.
    running_ = process_->started() && waitUntil([&] { return socketAccepts(socket) || process_->waitForExit(0ms).has_value(); }, 10s) &&
               socketAccepts(socket);
}

// Destroying process_ stops the daemon through ChildProcess's destructor.
PulseDaemon::~PulseDaemon() = default;

TonePlayer::TonePlayer(const std::string& server, double frequencyHz, double amplitude)
{
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, kToneRate, 1};
    pa_buffer_attr buffering{};
    // A field set to -1 lets the server choose that value. The target length of 5 blocks is 5 ×
    // 960 × 4 = 19200 bytes, or 100 ms of sound, which keeps the delay between starting the tone
    // and hearing it short.
    buffering.maxlength = buffering.prebuf = buffering.minreq = buffering.fragsize = static_cast<uint32_t>(-1);
    buffering.tlength = static_cast<uint32_t>(5 * kToneBlock * sizeof(float));
    int error = 0;
    pa_simple* stream = pa_simple_new(server.c_str(), "norvane test", PA_STREAM_PLAYBACK, nullptr, "tone", &format, nullptr, &buffering, &error);
    opened_ = stream != nullptr;
    // The thread owns the stream from here on and frees it when it stops.
    if (opened_) thread_ = std::thread([=, this] { play(stream, frequencyHz, amplitude); });
}

TonePlayer::~TonePlayer()
{
    // stop_ is read once per block, so the thread ends after at most one more block write.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void TonePlayer::play(void* handle, double frequencyHz, double amplitude)
{
    auto* stream = static_cast<pa_simple*>(handle);
    std::vector<float> block(kToneBlock);
    for (uint64_t sample = 0; !stop_;) {
        // The sample counter runs on across blocks, so the sine has no jump at block boundaries;
        // 1000 Hz at 48000 Hz is one period every 48 samples.
        for (float& value : block) value = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequencyHz * static_cast<double>(sample++) / kToneRate));
        // A failed write, such as a server that has gone, ends the tone at once.
        if (pa_simple_write(stream, block.data(), block.size() * sizeof(float), nullptr) < 0) break;
    }
    // What is still buffered is dropped: the tone stops now.
    pa_simple_flush(stream, nullptr);
    pa_simple_free(stream);
}

}  // namespace norvane::audio_record::test

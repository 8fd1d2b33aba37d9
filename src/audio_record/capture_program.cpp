#include "audio_record/capture_program.h"

#include "audio_record/audio_record_protocol.h"
#include "platform/debug_log.h"
#include "platform/message_endpoint.h"
#include "platform/named_mutex.h"
#include "platform/registered_messages.h"
#include "platform/window_messenger.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <unistd.h>
#include <vector>

namespace norvane::audio_record {
namespace {

// The signals that end the program, taken from a descriptor in its one wait instead of a handler.
// Blocked before any thread starts, so that every thread inherits the block.
int terminationSignalFd()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
    if (::pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return -1;
    return ::signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
}

std::vector<uint8_t> frameBytes(const AudioFrame& frame)
{
    std::vector<uint8_t> bytes(kFrameBytes);
    uint8_t* byte = bytes.data();
    for (int32_t value : frame) {
        const auto word = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) *byte++ = static_cast<uint8_t>(word >> shift);
    }
    return bytes;
}

bool readable(const pollfd& entry)
{
    return (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

}  // namespace

CaptureProgram::CaptureProgram() : session_(registerWindowMessage(kAudioRecordMessageName)) {}

int CaptureProgram::run()
{
    ::signal(SIGPIPE, SIG_IGN);
    const int signalFd = terminationSignalFd();
    if (signalFd < 0) debugLogf("AudioRecord: termination signals not caught (errno %d)", errno);

    NamedMutex mutex(kCaptureMutexName);
    if (!mutex.owned()) {
        debugLog(mutex.state() == NamedMutex::State::HeldElsewhere ? "AudioRecord: already running" : "AudioRecord: no runtime folder");
        if (signalFd >= 0) ::close(signalFd);
        return 1;
    }
    MessageEndpoint::OpenError error;
    auto endpoint = MessageEndpoint::open(std::string(kCaptureClassName), std::string(kCaptureTitle),
                                          [this](const WindowMessage& message) { return onMessage(message); }, error);
    if (!endpoint) {
        debugLogf("AudioRecord: cannot open its window (error %d)", static_cast<int>(error));
        if (signalFd >= 0) ::close(signalFd);
        return 1;
    }
    debugLog("AudioRecord: started");

    introductionDeadline_ = Clock::now() + kIntroductionTimeLimit;
    lookUpMainWindow();
    uint64_t introductionsSeen = 0;
    for (;;) {
        const Snapshot now = snapshot();
        if (now.state == CaptureState::Ending) {
            debugLog("AudioRecord: asked to end");
            break;
        }
        if (now.introductions != introductionsSeen) {
            introductionsSeen = now.introductions;
            if (!lookUpMainWindow()) {
                debugLog("AudioRecord: introduced, but the main window cannot be found");
                break;
            }
        }
        if (!mainWindowSeen_ && Clock::now() >= introductionDeadline_) {
            debugLog("AudioRecord: no main window turned up");
            break;
        }
        followState(now.state);

        pollfd entries[4] = {{signalFd, POLLIN, 0},
                             {wake_.fd(), POLLIN, 0},
                             {watch_ ? watch_->fd() : -1, POLLIN, 0},
                             {capture_ ? capture_->fd() : -1, POLLIN, 0}};
        if (::poll(entries, 4, pollTimeoutMs()) < 0 && errno != EINTR) {
            debugLogf("AudioRecord: wait failed (errno %d)", errno);
            break;
        }
        if (readable(entries[0])) {
            debugLog("AudioRecord: ended by a signal");
            break;
        }
        if (readable(entries[1])) wake_.wait(0);
        if (readable(entries[2]) && watch_->windowMayHaveGone() && !lookUpMainWindow()) {
            debugLog("AudioRecord: the main window is gone");
            break;
        }
        if (readable(entries[3]) && !takeSound()) {
            debugLog("AudioRecord: the main window is gone");
            break;
        }
    }
    capture_.reset();
    endpoint.reset();
    if (signalFd >= 0) ::close(signalFd);
    return 0;
}

int64_t CaptureProgram::onMessage(const WindowMessage& message)
{
    std::lock_guard lock(mutex_);
    const Snapshot before{session_.state(), session_.introductions()};
    const int64_t answer = session_.handle(message);
    if (session_.state() != before.state || session_.introductions() != before.introductions) wake_.set();
    return answer;
}

CaptureProgram::Snapshot CaptureProgram::snapshot()
{
    std::lock_guard lock(mutex_);
    return {session_.state(), session_.introductions()};
}

bool CaptureProgram::lookUpMainWindow()
{
    watch_.reset();
    mainWindow_ = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
    frames_ = WindowMessageChannel(mainWindow_);
    if (!mainWindow_.valid()) return false;
    watch_ = MainWindowWatch::watch(mainWindow_);
    if (!watch_) {
        // Either the window closed between finding and watching, or the system refuses the watch;
        // only a window that is still there is kept.
        mainWindow_ = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
        frames_ = WindowMessageChannel(mainWindow_);
        if (!mainWindow_.valid()) return false;
        debugLog("AudioRecord: the main window cannot be watched");
    }
    mainWindowSeen_ = true;
    return true;
}

// Captures while the main window wants frames, and lets go of the sound server otherwise.
void CaptureProgram::followState(CaptureState state)
{
    if (state != CaptureState::Capturing) {
        capture_.reset();
        retryAt_.reset();
        return;
    }
    if (capture_ && capture_->status() == MonitorCapture::Status::Failed) {
        capture_.reset();
        retryAt_ = Clock::now() + kCaptureRetryDelay;
    }
    if (capture_ || (retryAt_ && Clock::now() < *retryAt_)) return;
    retryAt_.reset();
    capture_ = MonitorCapture::start(kSampleRate, kBlockSize);
    analyser_ = std::make_unique<SpectrumAnalyser>(kSampleRate, kWindowSize);
    if (!capture_) retryAt_ = Clock::now() + kCaptureRetryDelay;
}

// Until the next thing that time alone brings: a capture retry, or the end of the wait for a main
// window. Otherwise only events wake the program.
int CaptureProgram::pollTimeoutMs() const
{
    std::optional<Clock::time_point> next = retryAt_;
    if (!mainWindowSeen_ && (!next || introductionDeadline_ < *next)) next = introductionDeadline_;
    if (!next) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Analyses every block that has come and sends each block's frame, in order: the sound comes two
// blocks at a time, and the frames keep their rate. Once the main window has not taken a frame, or
// has stopped the frames, the rest are only analysed (they would reach it late). False when the
// main window is gone.
bool CaptureProgram::takeSound()
{
    capture_->acknowledge();
    bool sending = true;
    while (capture_->takeBlock(block_)) {
        const AudioFrame frame = analyser_->analyse(block_);
        if (!sending) continue;
        if (snapshot().state != CaptureState::Capturing) {
            sending = false;
            continue;
        }
        const SendStatus status = sendFrame(frame);
        if (status == SendStatus::NoWindow && !lookUpMainWindow()) return false;
        sending = status == SendStatus::Answered;
    }
    return true;
}

SendStatus CaptureProgram::sendFrame(const AudioFrame& frame)
{
    WindowMessage message;
    message.message = WM_COPYDATA;
    message.copyData = {kAudioFrameData, frameBytes(frame)};
    // A new message from the main window cancels the wait: it may have stopped the frames.
    return frames_.send(message, kFrameSendTimeLimitMs, &wake_).status;
}

}  // namespace norvane::audio_record

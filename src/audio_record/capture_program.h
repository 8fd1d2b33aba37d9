#pragma once

#include "audio_record/capture_session.h"
#include "audio_record/main_window_watch.h"
#include "audio_record/monitor_capture.h"
#include "audio_record/spectrum_analyser.h"
#include "platform/event.h"
#include "platform/window_message.h"
#include "platform/window_message_channel.h"
#include "platform/window_messenger.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace norvane::audio_record {

// The capture program's life: it holds its mutex and its window, answers the main window's
// messages and, while the main window has it capturing, sends it one frame per block of sound.
// It waits on its events and never polls: idle, it uses no processor time at all. It ends when the
// main window asks, when the main window is gone, on SIGTERM, SIGINT or SIGHUP, or when no main
// window turns up within kIntroductionTimeLimit of its start.
class CaptureProgram {
public:
    static constexpr uint32_t kSampleRate = 48000;
    static constexpr size_t kWindowSize = 4096;  // about 85 ms of sound per analysis
    static constexpr size_t kBlockSize = 960;    // 20 ms: 50 frames a second
    static constexpr auto kIntroductionTimeLimit = std::chrono::seconds(10);
    static constexpr auto kCaptureRetryDelay = std::chrono::seconds(2);
    static constexpr uint32_t kFrameSendTimeLimitMs = 500;

    CaptureProgram();

    // The exit status: 0 after an ordinary end, 1 when the program could not start (another copy
    // holds the mutex, or its window cannot be opened).
    int run();

private:
    using Clock = std::chrono::steady_clock;

    struct Snapshot {
        CaptureState state;
        uint64_t introductions;
    };

    int64_t onMessage(const WindowMessage& message);
    Snapshot snapshot();
    bool lookUpMainWindow();
    void followState(CaptureState state);
    int pollTimeoutMs() const;
    bool takeSound();
    SendStatus sendFrame(const AudioFrame& frame);

    std::mutex mutex_;
    CaptureSession session_;
    Event wake_{Event::Reset::Automatic};

    bool mainWindowSeen_ = false;
    WindowHandle mainWindow_;
    // The frames go over one kept connection to the main window.
    WindowMessageChannel frames_;
    std::unique_ptr<MainWindowWatch> watch_;
    std::unique_ptr<MonitorCapture> capture_;
    std::unique_ptr<SpectrumAnalyser> analyser_;
    std::vector<float> block_;
    std::optional<Clock::time_point> retryAt_;
    Clock::time_point introductionDeadline_;
};

}  // namespace norvane::audio_record

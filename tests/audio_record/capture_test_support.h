#pragma once

#include "audio_record/audio_record_protocol.h"
#include "platform/message_endpoint.h"
#include "platform/window_messenger.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace norvane::audio_record::test {

using Frame = std::array<int32_t, kFrameValueCount>;
using namespace std::chrono_literals;

// Waits, looking every 10 ms, until the condition holds; whether it did within the time.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeLimit);

// A program started from the test, its standard error kept in a file. The destructor ends a
// program still running with SIGTERM (SIGKILL after 5 s).
class ChildProcess {
public:
    // environmentChanges: "NAME=value" entries that replace or add to the test's own environment.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& errorFile,
                 const std::vector<std::string>& environmentChanges = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // The exit status once the program has ended on its own within the time; empty otherwise.
    std::optional<int> waitForExit(std::chrono::milliseconds timeLimit);
    // What the program wrote to standard error so far.
    std::string errorOutput() const;

private:
    pid_t pid_ = -1;
    std::string errorFile_;
};

// The capture program with NORVANE_DEBUG=1, in the test's environment.
std::unique_ptr<ChildProcess> startCaptureProgram(const std::string& errorFile);

// Stands in for the main window: an endpoint under its names that keeps the audio frames it gets.
class FrameReceiver {
public:
    FrameReceiver();

    bool opened() const { return endpoint_ != nullptr; }
    void close() { endpoint_.reset(); }
    size_t frameCount() const;
    // The first frame from now on that passes the test, within the time.
    std::optional<Frame> waitForFrame(const std::function<bool(const Frame&)>& test, std::chrono::milliseconds timeLimit);
    // MSG_AUDIO_RECORD to the capture program; its answer, or -1 when it was not answered.
    int64_t sendCode(uint64_t code, int64_t lParam = 0) const;

private:
    int64_t onMessage(const WindowMessage& message);

    uint32_t audioRecordMessage_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Frame> frames_;
    std::unique_ptr<MessageEndpoint> endpoint_;
};

// A PulseAudio daemon of the test's own: a null sink (the default output) and a socket in folder.
class PulseDaemon {
public:
    explicit PulseDaemon(const std::string& folder);
    ~PulseDaemon();
    PulseDaemon(const PulseDaemon&) = delete;
    PulseDaemon& operator=(const PulseDaemon&) = delete;

    bool running() const { return running_; }
    // The value for PULSE_SERVER.
    const std::string& server() const { return server_; }
    std::string log() const { return process_ ? process_->errorOutput() : std::string(); }

private:
    std::string server_;
    std::unique_ptr<ChildProcess> process_;
    bool running_ = false;
};

// Plays a sine into the default output of the server until it is destroyed.
class TonePlayer {
public:
    TonePlayer(const std::string& server, double frequencyHz, double amplitude);
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;

    bool playing() const { return opened_; }

private:
    void play(void* stream, double frequencyHz, double amplitude);

    std::atomic<bool> stop_{false};
    bool opened_ = false;
    std::thread thread_;
};

}  // namespace norvane::audio_record::test

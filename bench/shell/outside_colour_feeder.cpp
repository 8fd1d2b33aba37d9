// Stands in for the capture program "AudioRecord" in lighting_cpu_bench: the benchmark puts it
// beside a copy of the program under that name, so that the program starts it as its capture
// program and takes its copy data. Like the real one it holds the capture program's mutex and
// window and follows the main window's opening and closing sequences; while frames are to flow it
// sends the outside colour (WM_COPYDATA, dwData 2, six values) round the colour circle at the rate
// the benchmark asks for in the shared control page, over one kept connection as the capture
// program sends its frames, and counts there the frames the main window took. It ends with the
// closing sequence, or when the main window is gone.
#include "audio_record/audio_record_protocol.h"
#include "audio_record/capture_session.h"
#include "feed_control.h"
#include "platform/message_endpoint.h"
#include "platform/named_mutex.h"
#include "platform/registered_messages.h"
#include "platform/window_message_channel.h"
#include "platform/window_messenger.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace norvane;
using namespace norvane::audio_record;
using Clock = std::chrono::steady_clock;

constexpr uint64_t kOutsideColourData = 2;
constexpr uint32_t kAnswerLimitMs = 1000;
constexpr auto kIdleCheck = std::chrono::milliseconds(50);
constexpr auto kMainWindowLimit = std::chrono::seconds(20);

WindowMessage outsideColour(uint32_t frame)
{
    const uint8_t phase = static_cast<uint8_t>(frame);
    const int32_t values[6] = {phase, static_cast<uint8_t>(255 - phase), 128, 0, 0, 0};
    WindowMessage message;
    message.message = WM_COPYDATA;
    message.copyData.dwData = kOutsideColourData;
    for (int32_t value : values) {
        for (int shift = 0; shift < 32; shift += 8) message.copyData.bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
    return message;
}

WindowHandle mainWindow()
{
    return findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
}

}  // namespace

int main()
{
    const char* controlPath = std::getenv(kFeedControlVariable);
    FeedControl* control = controlPath != nullptr ? mapFeedControl(controlPath) : nullptr;
    if (control == nullptr) return 1;
    NamedMutex mutex(kCaptureMutexName);
    if (!mutex.owned()) return 1;

    std::mutex sessionMutex;
    CaptureSession session(registerWindowMessage(kAudioRecordMessageName));
    MessageEndpoint::OpenError error;
    auto endpoint = MessageEndpoint::open(
        std::string(kCaptureClassName), std::string(kCaptureTitle),
        [&](const WindowMessage& message) {
            std::lock_guard lock(sessionMutex);
            return session.handle(message);
        },
        error);
    if (!endpoint) return 1;
    const auto state = [&] {
        std::lock_guard lock(sessionMutex);
        return session.state();
    };

    const auto started = Clock::now();
    WindowMessageChannel channel;
    auto next = Clock::now();
    auto lastLook = Clock::time_point{};
    bool seen = false;
    for (uint32_t frame = 0; state() != CaptureState::Ending;) {
        const uint32_t rate = control->framesPerSecond.load();
        if (rate == 0 || state() != CaptureState::Capturing || !channel.window().valid()) {
            // Idle: the main window is looked up now and then, and its end ends the feeder.
            if (Clock::now() - lastLook >= std::chrono::seconds(1)) {
                lastLook = Clock::now();
                channel = WindowMessageChannel(mainWindow());
                const bool found = channel.window().valid();
                if (!found && (seen || Clock::now() - started > kMainWindowLimit)) break;
                seen = found;
            }
            std::this_thread::sleep_for(kIdleCheck);
            next = Clock::now();
            continue;
        }
        const SendResult result = channel.send(outsideColour(frame++), kAnswerLimitMs);
        if (result.status == SendStatus::NoWindow) break;
        if (result.status == SendStatus::Answered) control->taken.fetch_add(1);
        next += std::chrono::microseconds(1000000 / rate);
        std::this_thread::sleep_until(next);
    }
    unmapFeedControl(control);
    return 0;
}

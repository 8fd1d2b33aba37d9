// The music light end to end: the main window over the simulated keyboard starts the real capture
// program beside it, which records a PulseAudio daemon of the test's own (a null sink as the
// default output) while a tone plays into it; the keyboard in the music mode (29) lights up and
// goes dark again when the tone stops. A killed capture program is started again by the watchdog.
#include "capture_test_support.h"
#include "device_window_test.h"

#include "platform/endpoint_socket.h"
#include "platform/registered_messages.h"
#include "platform/window_messenger.h"
#include "shell/simulation_plug_message.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <unistd.h>

namespace norvane {
namespace {

using namespace std::chrono_literals;

// The process that owns the capture program's window, -1 when there is none.
pid_t captureProgramProcess()
{
    const WindowHandle capture =
        findWindow(std::string(audio_record::kCaptureClassName), std::string(audio_record::kCaptureTitle));
    ConnectStatus status;
    const int fd = capture.valid() ? connectEndpoint(capture.path, 1000, status) : -1;
    const std::optional<pid_t> owner = fd >= 0 ? sameUserPeerProcess(fd) : std::nullopt;
    if (fd >= 0) ::close(fd);
    return owner.value_or(-1);
}

class MusicLightEndToEndTest : public test::DeviceWindowTest {
protected:
    void SetUp() override
    {
        DeviceWindowTest::SetUp();
        captureStarter = AudioCaptureLink::startDetached;
    }

    bool keyboardLit()
    {
        const auto frame = simulation->keyboard()->withMemory([](sim::KeyboardMemory& memory) { return memory.lastFrame; });
        return std::any_of(frame.begin(), frame.end(), [](uint8_t byte) { return byte != 0; });
    }

    // The keyboard's light keys choose the music mode (its code is the mode number without a mode list).
    void chooseMusicMode()
    {
        WindowMessage lightKeys{registerWindowMessage(kSimulatedPlugMessageName), kSimulatedLightKeys, simulatedLightSetting(29, 4, 4), {}};
        std::future<SendResult> answer = std::async(std::launch::async, [lightKeys] {
            return sendMessage(findWindow(std::string(audio_record::kMainWindowClassName), std::string(audio_record::kMainWindowTitle)), lightKeys, 3000);
        });
        test::processEventsUntil([&] { return answer.wait_for(0s) == std::future_status::ready; });
        ASSERT_EQ(answer.get().answer, kSimulatedPlugDone);
        ASSERT_TRUE(test::processEventsUntil([&] { return keyboardDevice()->LightSettings().selectItem == 29; }));
    }

    // Plays the tone in short bursts (the keyboard shows how the sound rises and falls, not how loud
    // it stays) until the keyboard lights or the time is up.
    bool litByBurstsOfTone(const std::string& server, std::chrono::milliseconds timeLimit)
    {
        const auto end = std::chrono::steady_clock::now() + timeLimit;
        while (std::chrono::steady_clock::now() < end) {
            {
                audio_record::test::TonePlayer tone(server, 880.0, 0.6);
                if (!tone.playing()) return false;
                if (test::processEventsUntil([&] { return keyboardLit(); }, 200)) return true;
            }
            if (test::processEventsUntil([&] { return keyboardLit(); }, 200)) return true;
        }
        return false;
    }

    std::shared_ptr<KeyboardSimulation> simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{true, false});
};

TEST_F(MusicLightEndToEndTest, TheKeyboardFollowsTheMusicAndTheWatchdogKeepsTheCaptureProgramRunning)
{
    test::ScratchFolder sound;
    audio_record::test::PulseDaemon daemon(sound.path());
    if (!daemon.running()) GTEST_SKIP() << "pulseaudio cannot start here, so there is no sound to capture:\n" << daemon.log();
    // The capture program inherits it from this process.
    ::setenv("PULSE_SERVER", daemon.server().c_str(), 1);

    openWindow(KeyboardSimulation::deviceAccess(simulation));
    ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 1 && window->audio().captureFound(); }, 5000));
    chooseMusicMode();
    ASSERT_TRUE(test::processEventsUntil([&] { return !keyboardLit(); }, 5000)) << "without sound the music mode is dark";

    EXPECT_TRUE(litByBurstsOfTone(daemon.server(), 8s)) << daemon.log();
    // Silence: the keys fade out.
    EXPECT_TRUE(test::processEventsUntil([&] { return !keyboardLit(); }, 5000));

    // Killed, the capture program is started again within two seconds, and the music comes back.
    const pid_t first = captureProgramProcess();
    ASSERT_GT(first, 0);
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    pid_t second = -1;
    EXPECT_TRUE(test::processEventsUntil(
        [&] {
            second = captureProgramProcess();
            return second > 0 && second != first;
        },
        2000));
    EXPECT_TRUE(litByBurstsOfTone(daemon.server(), 8s));

    // The window's end ends it.
    EXPECT_EQ(test::runMessageLoopAround([&] { window->exitProgram(); }), 0);
    EXPECT_TRUE(test::processEventsUntil([&] { return ::kill(second, 0) != 0 || captureProgramProcess() < 0; }, 3000));
    ::unsetenv("PULSE_SERVER");
}

}  // namespace
}  // namespace norvane

// The capture program itself, started as the main window starts it, in a runtime folder of the
// test's own; the test stands in for the main window. Where sound is needed the test runs a
// PulseAudio daemon of its own with a null sink as the default output and plays a tone into it.
#include "capture_test_support.h"
#include "test_environment.h"

#include "platform/named_mutex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace norvane::audio_record {
namespace {

using namespace test;

constexpr double kToneHz = 1000.0;
constexpr size_t kToneBand = 13;  // 902 .. 1146 Hz

int32_t bandLevel(const Frame& frame, size_t band)
{
    int32_t sum = 0;
    for (size_t part = 0; part < kSubBandsPerBand; ++part) sum += frame[band * kValuesPerBand + part];
    return sum / 4;
}

class CaptureProgramTest : public ::testing::Test {
protected:
    CaptureProgramTest()
    {
        std::filesystem::create_directory(folder_.path() + "/runtime");
        std::filesystem::permissions(folder_.path() + "/runtime", std::filesystem::perms::owner_all);
    }

    std::string file(const std::string& name) const { return folder_.path() + "/" + name; }

    bool captureWindowOpens() const
    {
        return waitUntil([] { return findWindow(std::string(kCaptureClassName), std::string(kCaptureTitle)).valid(); }, 5s);
    }

    TemporaryFolder folder_;
    ScopedEnvironment runtime_{"XDG_RUNTIME_DIR", folder_.path() + "/runtime"};
    // No sound server unless a test starts one; the client library keeps its cookie here.
    ScopedEnvironment server_{"PULSE_SERVER", "unix:" + folder_.path() + "/no-server"};
    ScopedEnvironment cookie_{"PULSE_COOKIE", folder_.path() + "/cookie"};
};

TEST_F(CaptureProgramTest, SendsTheSoundOfTheDefaultOutputBetweenOpeningAndClosing)
{
    PulseDaemon daemon(file("sound-server"));
    if (!daemon.running()) GTEST_SKIP() << "pulseaudio cannot start here, so there is no sound to capture:\n" << daemon.log();
    ScopedEnvironment server("PULSE_SERVER", daemon.server());

    FrameReceiver mainWindow;
    ASSERT_TRUE(mainWindow.opened());
    auto capture = startCaptureProgram(file("capture.log"));
    ASSERT_TRUE(captureWindowOpens()) << capture->errorOutput();
    EXPECT_TRUE(NamedMutex::isHeld(kCaptureMutexName));

    // Nothing flows before the opening sequence.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(mainWindow.frameCount(), 0u);
    EXPECT_EQ(mainWindow.sendCode(kIntroduce, 0x10203), 1);
    EXPECT_EQ(mainWindow.sendCode(kPrepare), 1);
    EXPECT_EQ(mainWindow.sendCode(kStartSending), 1);

    {
        TonePlayer tone(daemon.server(), kToneHz, 0.5);
        ASSERT_TRUE(tone.playing());
        // The tone's band is the loudest, at about -6 dB.
        const auto loud = mainWindow.waitForFrame([](const Frame& frame) { return frame[kToneBand * kValuesPerBand + kSubBandsPerBand] > 1700; }, 5s);
        ASSERT_TRUE(loud) << capture->errorOutput();
        for (size_t band = 0; band < kBandCount; ++band) {
            if (band != kToneBand) {
                EXPECT_LT(bandLevel(*loud, band), bandLevel(*loud, kToneBand)) << band;
            }
        }
        EXPECT_TRUE(std::all_of(loud->begin() + kBandCount * kValuesPerBand, loud->end(), [](int32_t value) { return value == 0; }));
    }
    // The tone has stopped: the frames fall back to silence.
    const auto quiet = mainWindow.waitForFrame([](const Frame& frame) { return *std::max_element(frame.begin(), frame.end()) <= 50; }, 5s);
    EXPECT_TRUE(quiet) << capture->errorOutput();

    // One frame per 20 ms block of sound while open, each block's own even when the sound comes two
    // blocks at a time: never more, and not much less on a busy machine.
    const size_t before = mainWindow.frameCount();
    std::this_thread::sleep_for(1s);
    const size_t perSecond = mainWindow.frameCount() - before;
    EXPECT_GE(perSecond, 40u);
    EXPECT_LE(perSecond, 60u);

    EXPECT_EQ(mainWindow.sendCode(kStopSending), 1);
    std::this_thread::sleep_for(200ms);
    const size_t stopped = mainWindow.frameCount();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(mainWindow.frameCount(), stopped);

    EXPECT_EQ(mainWindow.sendCode(kRelease), 1);
    EXPECT_EQ(mainWindow.sendCode(kEnd), 1);
    EXPECT_EQ(capture->waitForExit(3s), 0) << capture->errorOutput();
    EXPECT_FALSE(NamedMutex::isHeld(kCaptureMutexName));
}

// The user switches the desktop's output (to headphones, say): the capture follows the new default.
TEST_F(CaptureProgramTest, FollowsTheDefaultOutputWhenItChanges)
{
    PulseDaemon daemon(file("sound-server"));
    if (!daemon.running()) GTEST_SKIP() << "pulseaudio cannot start here, so there is no sound to capture:\n" << daemon.log();
    ScopedEnvironment server("PULSE_SERVER", daemon.server());
    FrameReceiver mainWindow;
    auto capture = startCaptureProgram(file("capture.log"));
    ASSERT_TRUE(captureWindowOpens()) << capture->errorOutput();
    for (uint64_t code : {kIntroduce, kPrepare, kStartSending}) EXPECT_EQ(mainWindow.sendCode(code), 1);
    ASSERT_TRUE(mainWindow.waitForFrame([](const Frame&) { return true; }, 5s)) << capture->errorOutput();

    const auto pactl = [&](const std::vector<std::string>& arguments) { return ChildProcess("pactl", arguments, file("pactl.log")).waitForExit(5s); };
    ASSERT_EQ(pactl({"load-module", "module-null-sink", "sink_name=norvane_headphones", "rate=48000"}), 0);
    ASSERT_EQ(pactl({"set-default-sink", "norvane_headphones"}), 0);
    TonePlayer tone(daemon.server(), kToneHz, 0.5);
    ASSERT_TRUE(tone.playing());
    EXPECT_TRUE(mainWindow.waitForFrame([](const Frame& frame) { return frame[kToneBand * kValuesPerBand + kSubBandsPerBand] > 1700; }, 5s))
        << capture->errorOutput();
}

// A main window that closes, capturing or not, leaves nobody to send frames to.
TEST_F(CaptureProgramTest, EndsWhenTheMainWindowGoes)
{
    for (const bool capturing : {false, true}) {
        SCOPED_TRACE(capturing);
        FrameReceiver mainWindow;
        auto capture = startCaptureProgram(file("capture.log"));
        ASSERT_TRUE(captureWindowOpens()) << capture->errorOutput();
        EXPECT_EQ(mainWindow.sendCode(kIntroduce), 1);
        if (capturing) {
            EXPECT_EQ(mainWindow.sendCode(kPrepare), 1);
            EXPECT_EQ(mainWindow.sendCode(kStartSending), 1);
        }
        mainWindow.close();
        EXPECT_EQ(capture->waitForExit(3s), 0) << capture->errorOutput();
    }
}

TEST_F(CaptureProgramTest, ASecondCopyEndsAtOnceAndLeavesTheFirstRunning)
{
    FrameReceiver mainWindow;
    auto first = startCaptureProgram(file("first.log"));
    ASSERT_TRUE(captureWindowOpens()) << first->errorOutput();
    auto second = startCaptureProgram(file("second.log"));
    EXPECT_EQ(second->waitForExit(3s), 1) << second->errorOutput();
    EXPECT_EQ(mainWindow.sendCode(kIntroduce), 1);
    EXPECT_FALSE(first->waitForExit(0ms));
}

}  // namespace
}  // namespace norvane::audio_record

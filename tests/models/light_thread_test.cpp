#include "keyboard_device_fixture.h"

#include "device/command_packet.h"
#include "models/lighting/light_thread.h"
#include "platform/debug_log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace norvane {
namespace {

using namespace std::chrono_literals;
using Block = ProfileSettingsBlock;

// The keyboard device with the real lighting engine, synchronised over the cable in a light mode.
class LightThreadTest : public test::KeyboardDeviceTest {
protected:
    void connectInMode(uint8_t mode, uint8_t brightness = 4)
    {
        auto thread = std::make_unique<lighting::LightThread>(*device);
        engine = thread.get();
        device->SetLightingEngine(std::move(thread));
        setOnboardSetting(Block::kLightMode, test::testModeCode(mode));
        setOnboardSetting(Block::kBrightness, brightness);
        ASSERT_TRUE(openLink(sim::Link::Wired));
        device->SyncOnConnect();
    }

    std::array<uint8_t, sim::kKeyTableSize> lastFrame()
    {
        return keyboard.withMemory([](sim::KeyboardMemory& memory) { return memory.lastFrame; });
    }

    // Waits until the keyboard's streamed frame satisfies done.
    bool waitForFrame(const std::function<bool(const std::array<uint8_t, sim::kKeyTableSize>&)>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (done(lastFrame())) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    size_t requestsOf(CommandCode code)
    {
        size_t count = 0;
        for (const sim::TraceEntry& entry : keyboard.trace()) {
            if (entry.direction == sim::Direction::ToKeyboard && entry.bytes[3] == static_cast<uint8_t>(code)) ++count;
        }
        return count;
    }

    void feedOutsideColour(int32_t red, int32_t green, int32_t blue)
    {
        const std::array<int32_t, 6> values{red, green, blue, 0, 0, 0};
        device->FeedAudioBands(values);
    }

    lighting::LightThread* engine = nullptr;
};

// The LED of Esc (key 0) and of ` (key 21) on the simulated keyboard.
constexpr size_t kEscLed = 0;
constexpr size_t kGraveLed = 16;

TEST_F(LightThreadTest, CustomModeReadsItsGroupFromTheKeyboardAtGroupTimes512)
{
    keyboard.withMemory([](sim::KeyboardMemory& memory) {
        for (size_t led = 0; led < sim::kKeyCount; ++led) {
            memory.customColours[2][3 * led] = static_cast<uint8_t>(led);
            memory.customColours[2][3 * led + 1] = static_cast<uint8_t>(255 - led);
            memory.customColours[2][3 * led + 2] = 7;
        }
    });
    setOnboardSetting(Block::kCustomGroup, 2);
    connectInMode(20);

    bool readAtGroup = false;
    for (const sim::TraceEntry& entry : keyboard.trace()) {
        const auto& bytes = entry.bytes;
        if (entry.direction == sim::Direction::ToKeyboard && bytes[3] == static_cast<uint8_t>(CommandCode::ReadCustomColours)) {
            readAtGroup = readAtGroup || (bytes[5] | bytes[6] << 8) == 2 * 512;
        }
    }
    EXPECT_TRUE(readAtGroup);
    const std::array<lighting::Rgb, keyNumberCount> colours = engine->customColours();
    EXPECT_EQ(colours[0], (lighting::Rgb{kEscLed, 255 - kEscLed, 7}));
    EXPECT_EQ(colours[21], (lighting::Rgb{kGraveLed, 255 - kGraveLed, 7}));
    EXPECT_EQ(colours[110], lighting::Rgb{}) << "Fn has no LED";
    // The profile keeps them, and the picture shows them.
    const std::vector<LightColor> stored = device->Document().customLightMode(2, keyNumberCount);
    EXPECT_EQ(stored[21], (LightColor{kGraveLed, 255 - kGraveLed, 7, 255}));
    EXPECT_TRUE(waitForEngine([&](const auto&) { return engine->frame()[21] == packFrameColour({16, 239, 7, 255}); }));
}

TEST_F(LightThreadTest, OutsideColourIsStreamedWhenItChangesAndOtherwiseOnceASecond)
{
    connectInMode(30);
    feedOutsideColour(255, 0, 0);
    EXPECT_TRUE(waitForFrame([](const auto& frame) { return frame[3 * kEscLed] == 254 && frame[3 * kGraveLed] == 254; }));
    // Every key with an LED is lit; Fn, without one, is drawn on the page only.
    std::this_thread::sleep_for(20ms);
    const auto frame = lastFrame();
    size_t lit = 0;
    for (size_t led = 0; led < sim::kKeyCount; ++led) lit += frame[3 * led] == 254 ? 1 : 0;
    EXPECT_EQ(lit, sim::kKeyCount - 1);
    device->TakeFrameRenderRequest();
    device->RenderFrame();
    EXPECT_EQ(page.colours[110], (LightControlColour{255, 0, 0, 255}));

    // Nothing changes: nothing is sent until the once-a-second refresh (one frame of 6 packets at
    // most, were the thread held up for long).
    keyboard.clearTrace();
    std::this_thread::sleep_for(300ms);
    EXPECT_LE(requestsOf(CommandCode::StreamLightFrame), 6u);
    feedOutsideColour(0, 0, 255);
    EXPECT_TRUE(waitForFrame([](const auto& frame) { return frame[3 * kEscLed] == 0 && frame[3 * kEscLed + 2] == 254; }));
    keyboard.clearTrace();
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (requestsOf(CommandCode::StreamLightFrame) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GT(requestsOf(CommandCode::StreamLightFrame), 0u) << "the unchanged frame is sent again";
}

// Colours that come faster than the picture's period reach the picture once a period, each time
// the latest; the last one of the stream always does.
TEST_F(LightThreadTest, StreamedFramesReachThePictureOnceAPicturePeriodAndTheLastOneAlways)
{
    connectInMode(30);
    const auto start = std::chrono::steady_clock::now();
    std::atomic<bool> fed{false};
    std::thread feeder([&] {
        for (int32_t step = 0; step < 40; ++step) {
            feedOutsideColour(step, 0, 255);
            std::this_thread::sleep_for(5ms);
        }
        feedOutsideColour(255, 0, 0);
        fed.store(true);
    });
    // The window's part: a render whenever one is asked for, until a while after the last colour.
    int renders = 0;
    std::optional<std::chrono::steady_clock::time_point> end;
    while (!end || std::chrono::steady_clock::now() < *end + 300ms) {
        if (!end && fed.load()) end = std::chrono::steady_clock::now();
        if (device->TakeFrameRenderRequest()) {
            ++renders;
            device->RenderFrame();
        }
        std::this_thread::sleep_for(1ms);
    }
    feeder.join();
    // The render the connection asked for, then one a picture period of 50 ms while the colours
    // came and in the two periods after them, in which the last one is shown.
    EXPECT_LE(renders, (*end - start) / 50ms + 4);
    EXPECT_EQ(page.colours[110], (LightControlColour{255, 0, 0, 255}));
}

TEST_F(LightThreadTest, BrightnessZeroStreamsAnAllZeroFrame)
{
    connectInMode(30, 4);
    feedOutsideColour(255, 255, 255);
    EXPECT_TRUE(waitForFrame([](const auto& frame) { return frame[3 * kEscLed] == 254; }));
    LightInfo light = device->LightSettings();
    light.light = 0;
    device->SetLightSettings(light);
    device->ApplyLightSettings();
    EXPECT_TRUE(waitForFrame([](const auto& frame) { return std::count(frame.begin(), frame.end(), 0) == static_cast<long>(frame.size()); }));
}

TEST_F(LightThreadTest, OnboardModesAreNeverStreamedAndAHiddenWindowGetsNoFrames)
{
    connectInMode(1);
    device->TakeFrameRenderRequest();  // the first render, which the connect timer starts
    ASSERT_GE(entry.waitForTimer(kFrameTimer), 0) << "the moving picture asks to be shown";
    EXPECT_EQ(requestsOf(CommandCode::StreamLightFrame), 0u);

    device->SetWindowHidden(true);
    device->TakeFrameRenderRequest();
    std::this_thread::sleep_for(50ms);
    entry.clear();
    const uint32_t before = device->GetKeyColour(0);
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(entry.delays(kFrameTimer).empty());
    EXPECT_EQ(device->GetKeyColour(0), before) << "the engine rests while nobody sees its frames";

    device->SetWindowHidden(false);
    EXPECT_GE(entry.waitForTimer(kFrameTimer), 0);
    EXPECT_TRUE(waitForEngine([&](const auto&) { return device->GetKeyColour(0) != before; }));
}

TEST_F(LightThreadTest, AKeyFlashOnThePictureLightsAtOnceAndFadesAway)
{
    connectInMode(7);
    device->TakeFrameRenderRequest();
    const auto lit = [&] { return unpackFrameColour(device->GetKeyColour(21)).alpha != 0; };
    ASSERT_FALSE(lit());

    engine->reactiveInput(21, true);
    EXPECT_TRUE(waitForEngine([&](const auto&) { return lit(); }));
    EXPECT_GE(entry.waitForTimer(kFrameTimer), 0) << "the changed frame asks to be shown";
    engine->reactiveInput(21, false);
    // Fading, the thread sleeps over ticks and runs their steps when it wakes; a press meanwhile
    // lights the key again.
    std::this_thread::sleep_for(60ms);
    engine->reactiveInput(21, true);
    engine->reactiveInput(21, false);
    EXPECT_TRUE(waitForEngine([&](const auto&) { return !lit(); })) << "the flash dies away";
}

TEST_F(LightThreadTest, TheThreadLogsItsExitWhenTheDeviceGoes)
{
    connectInMode(4);
    DebugLogCapture log;
    device.reset();
    EXPECT_TRUE(log.contains("KB灯光线程设定退出"));
}

}  // namespace
}  // namespace norvane

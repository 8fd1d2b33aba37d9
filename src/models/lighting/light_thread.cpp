#include "models/lighting/light_thread.h"

#include "device/command_builders.h"
#include "device/command_results.h"
#include "models/device_list_entry.h"
#include "models/lighting/led_frame_images.h"
#include "models/lighting/step_clock.h"
#include "models/movantis_keyboard_device.h"
#include "platform/debug_log.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace norvane::lighting {
namespace {

using std::chrono::milliseconds;

// While the shared effect drives the device the thread looks this often whether it is back.
constexpr uint32_t kPausedPollMs = 100;
// After a frame the keyboard did not take the stream pauses this long.
constexpr uint32_t kFailedStreamPauseMs = 200;
// An unchanged streamed frame is sent again this often, so that a keyboard that lost it (or was
// switched to its own lighting in between) shows it again.
constexpr milliseconds kStreamRefresh{1000};

uint32_t millisecondsUntil(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point deadline)
{
    if (deadline <= now) return 0;
    // Rounded up: waking before the deadline would only mean another wait.
    const auto left = std::chrono::ceil<milliseconds>(deadline - now).count();
    return static_cast<uint32_t>(std::min<decltype(left)>(left, kInfinite - 1));
}

}  // namespace

LightThread::LightThread(CMovantisKeyboardDevice& device) : device_(device) {}

LightThread::~LightThread()
{
    thread_.stop();
}

void LightThread::applyLightSettings()
{
    takeSettings(false);
}

void LightThread::prepareMode(uint8_t)
{
    // The mode is the one the device's light settings now hold.
    takeSettings(true);
}

void LightThread::clearReactiveState()
{
    std::lock_guard lock(mutex_);
    engine_.clearReactiveLevels();
}

void LightThread::reactiveInput(size_t keyNumber, bool pressed)
{
    {
        std::lock_guard lock(mutex_);
        engine_.reactiveInput(keyNumber, pressed);
    }
    inputArrived();
}

void LightThread::startLightThread()
{
    {
        std::lock_guard lock(mutex_);
        engine_.setKeyMaps(device_.KeyMaps());
        keyCount_ = device_.DeviceInfo().keyCount();
    }
    settingsChanged_.store(true);
    thread_.start([this](Event& stop) { run(stop); });
}

void LightThread::feedAudioLevels(std::span<const int32_t> values)
{
    feedInput(values, &LightingEngine::feedAudioLevels, kMusicMode);
}

void LightThread::feedAudioBands(std::span<const int32_t> values)
{
    feedInput(values, &LightingEngine::feedAudioBands, kOutsideColourMode);
}

void LightThread::feedOutsideKeyColours(std::span<const Rgb> colours)
{
    bool driven;
    {
        std::lock_guard lock(mutex_);
        engine_.feedOutsideKeyColours(colours);
        driven = engine_.mode() == kOutsideColourMode;
    }
    if (driven) inputArrived();
}

void LightThread::feedInput(std::span<const int32_t> values, void (LightingEngine::*feed)(std::span<const int32_t>),
                            uint8_t drivenMode)
{
    bool driven;
    {
        std::lock_guard lock(mutex_);
        (engine_.*feed)(values);
        driven = engine_.mode() == drivenMode;
    }
    if (driven) inputArrived();
}

void LightThread::displayChanged()
{
    settingsChanged();
}

std::array<uint32_t, keyNumberCount> LightThread::frame() const
{
    std::lock_guard lock(mutex_);
    return engine_.frame();
}

std::array<Rgb, keyNumberCount> LightThread::customColours() const
{
    std::lock_guard lock(mutex_);
    return engine_.customColours();
}

void LightThread::takeSettings(bool force)
{
    const LightInfo settings = device_.LightSettings();
    bool prepared;
    {
        std::lock_guard lock(mutex_);
        engine_.setKeyMaps(device_.KeyMaps());
        keyCount_ = device_.DeviceInfo().keyCount();
        prepared = engine_.applySettings(settings, device_.GetColourRecord().mode);
        if (force && !prepared) {
            engine_.prepareMode();
            prepared = true;
        }
    }
    if (prepared && settings.selectItem == kCustomColourMode) loadCustomColours(settings.customGroup);
    settingsChanged();
}

void LightThread::loadCustomColours(uint8_t group)
{
    std::array<Rgb, keyNumberCount> colours{};
    CKeyboardProfiledata& document = device_.Document();
    const std::vector<LightColor> stored = document.customLightMode(group, keyNumberCount);
    for (size_t key = 0; key < colours.size() && key < stored.size(); ++key) {
        const LightColor& colour = stored[key];
        colours[key] = {scaleByAlpha(colour.red, colour.alpha), scaleByAlpha(colour.green, colour.alpha),
                        scaleByAlpha(colour.blue, colour.alpha)};
    }

    CommandChannel& channel = device_.commandChannel();
    std::vector<uint8_t> table(size_t{device_.DeviceInfo().keyCount()} * 3);
    if (channel.opened() && !table.empty() && ReadCustomColours(channel, table, group) == kCommandOk) {
        std::array<bool, keyNumberCount> fromKeyboard{};
        takeCustomColours(table, device_.KeyMaps(), colours, fromKeyboard);
        std::vector<LightColor> keyboardColours(stored);
        for (size_t key = 0; key < keyboardColours.size() && key < colours.size(); ++key) {
            if (fromKeyboard[key]) keyboardColours[key] = {colours[key].red, colours[key].green, colours[key].blue, 255};
        }
        document.setCustomLightMode(keyboardColours, group);
    }

    std::lock_guard lock(mutex_);
    engine_.setCustomColours(colours);
}

void LightThread::settingsChanged()
{
    settingsChanged_.store(true);
    wake_.set();
}

void LightThread::inputArrived()
{
    inputArrived_.store(true);
    // A thread that waits for the link's next frame slot takes the input then; it is cleared
    // before the thread looks at the input again.
    if (!awaitingFrameSlot_.load()) wake_.set();
}

bool LightThread::waitForChange(Event& stop, uint32_t timeoutMs)
{
    return Event::waitAny({&stop, &wake_}, timeoutMs) == 0;
}

void LightThread::run(Event& stop)
{
    const Clock::time_point start = Clock::now();
    StepSchedule schedule;
    // Whether the frame goes on changing without new settings or input.
    bool animating = true;
    std::array<uint32_t, keyNumberCount> frame{};
    std::optional<std::array<uint32_t, keyNumberCount>> streamed;
    Clock::time_point lastStream{};
    // Whether the thread waits for each of the link's frame slots rather than being woken by input.
    bool holdInput = false;
    bool stopped = stop.isSet();

    while (!stopped) {
        CommandChannel& channel = device_.commandChannel();
        // Without a link there is nothing to show; the next synchronisation starts the thread again.
        if (!channel.opened()) {
            stopped = waitForChange(stop, kInfinite);
            continue;
        }
        if (channel.lightingPaused()) {
            stopped = waitForChange(stop, kPausedPollMs);
            continue;
        }
        const bool hostLighting = device_.HostLighting();
        const bool pictureShown = hostLighting && !device_.WindowHidden();
        uint8_t mode;
        uint32_t periodTicks;
        {
            std::lock_guard lock(mutex_);
            mode = engine_.mode();
            periodTicks = engine_.stepPeriodTicks();
        }
        const bool streaming = hostLighting && isStreamedMode(mode);
        if (!pictureShown && !streaming) {
            // Nobody sees the frames: the keyboard lights itself. A change of settings or input
            // while waiting makes the next frame a fresh one.
            stopped = waitForChange(stop, kInfinite);
            settingsChanged_.store(true);
            continue;
        }

        const Clock::time_point now = Clock::now();
        const uint64_t tick = static_cast<uint64_t>((now - start) / kStepTick);
        const bool changed = settingsChanged_.exchange(false);
        // Input to a settled frame is shown at once; to a moving one with its next step.
        const bool input = inputArrived_.exchange(false);
        if (changed || (input && !animating) || (animating && schedule.due(tick, periodTicks))) {
            {
                std::lock_guard lock(mutex_);
                animating = engine_.step(static_cast<uint32_t>(std::chrono::duration_cast<milliseconds>(now - start).count()));
                frame = engine_.frame();
            }
            schedule.stepped(tick);
            if (pictureShown) publish(frame);
        } else if (input) {
            animating = true;
        }

        Clock::time_point deadline = Clock::time_point::max();
        if (animating) deadline = start + schedule.nextTick(periodTicks) * kStepTick;
        bool awaitingSlot = false;
        if (streaming) {
            const milliseconds framePeriod(channel.usesReceiver() ? kReceiverFramePeriodMs : kDirectFramePeriodMs);
            const bool frameChanged = !streamed || *streamed != frame;
            // Nothing came for the slot the thread kept: input wakes it at once again.
            if (!frameChanged && !input) holdInput = false;
            const Clock::time_point nextFrame = lastStream + (frameChanged ? framePeriod : kStreamRefresh);
            if (now >= nextFrame) {
                const bool taken = stream(frame);
                lastStream = Clock::now();
                streamed = frame;
                if (!taken && stop.wait(kFailedStreamPauseMs)) break;
                deadline = std::min(deadline, lastStream + (holdInput ? framePeriod : kStreamRefresh));
                awaitingSlot = holdInput;
            } else {
                deadline = std::min(deadline, nextFrame);
                awaitingSlot = frameChanged;
                // Input comes faster than the link takes frames: while it does, the thread wakes
                // once a slot and takes the latest, instead of once for the input and once more
                // for its slot.
                if (frameChanged) holdInput = true;
            }
        }
        const uint32_t timeout = deadline == Clock::time_point::max() ? kInfinite : millisecondsUntil(Clock::now(), deadline);
        // Waiting for a slot, the thread is not woken by input: the slot's step takes the latest.
        awaitingFrameSlot_.store(awaitingSlot);
        stopped = waitForChange(stop, timeout);
        awaitingFrameSlot_.store(false);
    }
    debugLog("KB灯光线程设定退出");
}

void LightThread::publish(const std::array<uint32_t, keyNumberCount>& frame)
{
    for (size_t key = 0; key < frame.size(); ++key) device_.SetKeyColour(key, frame[key]);
}

bool LightThread::stream(const std::array<uint32_t, keyNumberCount>& frame)
{
    LedColourImage image(0);
    {
        std::lock_guard lock(mutex_);
        image = streamImageOf(frame, engine_.state().maps, keyCount_);
    }
    return StreamLightFrame(device_.commandChannel(), std::span(image.data(), image.size())) == kCommandOk;
}

}  // namespace norvane::lighting

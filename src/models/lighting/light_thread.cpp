#include "models/lighting/light_thread.h"

#include "device/command_builders.h"
#include "device/command_results.h"
#include "models/device_list_entry.h"
#include "models/lighting/led_frame_images.h"
#include "models/movantis_keyboard_device.h"
#include "platform/debug_log.h"

#include <algorithm>
#include <optional>
#include <utility>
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
        catchUpBeforeChange();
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
        catchUpBeforeChange();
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

bool LightThread::waitForChange(Event& stop, Clock::time_point deadline)
{
    return Event::waitAnyUntil({&stop, &wake_}, deadline) == 0;
}

uint64_t LightThread::tickAt(Clock::time_point now) const
{
    return now > start_ ? static_cast<uint64_t>((now - start_) / kStepTick) : 0;
}

void LightThread::catchUpBeforeChange()
{
    if (sleepsOverTicks_ && engine_.runDueSteps(tickAt(Clock::now()))) frameStepped_ = true;
}

void LightThread::run(Event& stop)
{
    {
        std::lock_guard lock(mutex_);
        start_ = Clock::now();
        engine_.restartClock();
    }
    std::array<uint32_t, keyNumberCount> frame{};
    std::optional<std::array<uint32_t, keyNumberCount>> streamed;
    Clock::time_point lastStream{};
    // The picture takes a frame a picture period. While frames stream faster, the thread asks for
    // the render once a period itself, so that the window is woken once for it instead of once to
    // arm a timer and once more when that runs out.
    constexpr milliseconds picturePeriod(kPictureFramePeriodMs);
    Clock::time_point lastPicture{};
    bool pictureBehind = false;
    // Whether the thread waits for each of the link's frame slots rather than being woken by input.
    bool holdInput = false;
    bool stopped = stop.isSet();
    const auto sleepOverTicks = [this](bool sleeps) {
        std::lock_guard lock(mutex_);
        sleepsOverTicks_ = sleeps;
    };

    while (!stopped) {
        CommandChannel& channel = device_.commandChannel();
        // Without a link there is nothing to show; the next synchronisation starts the thread again.
        if (!channel.opened()) {
            sleepOverTicks(false);
            stopped = waitForChange(stop, Clock::time_point::max());
            continue;
        }
        if (channel.lightingPaused()) {
            sleepOverTicks(false);
            stopped = waitForChange(stop, Clock::now() + milliseconds(kPausedPollMs));
            continue;
        }
        const bool hostLighting = device_.HostLighting();
        const bool pictureShown = hostLighting && !device_.WindowHidden();
        uint8_t mode;
        {
            std::lock_guard lock(mutex_);
            mode = engine_.mode();
        }
        const bool streaming = hostLighting && isStreamedMode(mode);
        if (!pictureShown && !streaming) {
            // Nobody sees the frames: the keyboard lights itself. A change of settings or input
            // while waiting makes the next frame a fresh one.
            sleepOverTicks(false);
            stopped = waitForChange(stop, Clock::time_point::max());
            settingsChanged_.store(true);
            continue;
        }

        const Clock::time_point now = Clock::now();
        const bool changed = settingsChanged_.exchange(false);
        // Input to a settled frame is shown at once; to a moving one with its next step.
        const bool input = inputArrived_.exchange(false);
        // Only the picture sees the frames: it takes one a picture period, and so does the thread.
        const bool pictureOnly = !streaming;
        bool stepped;
        bool animating;
        Clock::time_point nextStep;
        {
            std::lock_guard lock(mutex_);
            const uint64_t tick = tickAt(now);
            if (changed || (input && !engine_.animating())) {
                engine_.stepNow(tick, static_cast<uint32_t>(std::chrono::duration_cast<milliseconds>(now - start_).count()));
                frameStepped_ = true;
            } else if (engine_.runDueSteps(tick)) {
                frameStepped_ = true;
            }
            // Steps that input or settings ran on their threads count as this wake-up's.
            stepped = std::exchange(frameStepped_, false);
            if (stepped) frame = engine_.frame();
            animating = engine_.animating();
            sleepsOverTicks_ = pictureOnly && animating;
            nextStep = start_ + engine_.nextStepTick() * kStepTick;
        }
        // The page reads the latest frame whenever it renders; a render is asked for once a
        // picture period at most while frames stream.
        if (stepped && pictureShown && device_.StoreFrameColours(frame)) pictureBehind = true;
        pictureBehind = pictureBehind && pictureShown;
        if (pictureBehind && (pictureOnly || now >= lastPicture + picturePeriod)) {
            device_.RequestFrameRender(0);
            lastPicture = now;
            pictureBehind = false;
        }

        Clock::time_point deadline = Clock::time_point::max();
        // Input to a moving frame is shown with the next step, as on a thread woken every tick.
        if (animating) deadline = pictureOnly && !input ? std::max(nextStep, now + picturePeriod) : nextStep;
        bool awaitingSlot = false;
        if (streaming) {
            const milliseconds framePeriod(channel.usesReceiver() ? kReceiverFramePeriodMs : kDirectFramePeriodMs);
            const bool frameChanged = !streamed || *streamed != frame;
            const Clock::time_point slot = lastStream + framePeriod;
            // A slot kept for input that came at the link's rate waits half a period more for it:
            // input as fast as the link comes now just before its slot, now just after.
            const Clock::time_point slotGraceEnd = slot + framePeriod / 2;
            // Nothing came for the kept slot: input wakes the thread at once again.
            if (!frameChanged && now >= slotGraceEnd) holdInput = false;
            const Clock::time_point nextFrame = frameChanged ? slot : lastStream + kStreamRefresh;
            if (now >= nextFrame) {
                // The link's frame period counts from the start of a frame: the time its packets
                // take is part of the period, not added to it. A frame sent in its slot counts from
                // the slot, so that the thread's wake-up latency does not push every later slot
                // back and drop input that comes at the link's rate.
                const Clock::time_point started = Clock::now();
                lastStream = started - nextFrame < framePeriod / 2 ? nextFrame : started;
                const bool taken = stream(frame);
                streamed = frame;
                if (!taken && stop.wait(kFailedStreamPauseMs)) break;
                deadline = std::min(deadline, lastStream + (holdInput ? framePeriod : kStreamRefresh));
                awaitingSlot = holdInput;
            } else if (frameChanged || holdInput) {
                // Input comes faster than the link takes frames: while it does, the thread wakes
                // once a slot and takes the latest, instead of once for the input and once more
                // for its slot.
                deadline = std::min(deadline, frameChanged ? nextFrame : slotGraceEnd);
                awaitingSlot = true;
                holdInput = true;
            } else {
                deadline = std::min(deadline, nextFrame);
            }
        }
        // A frame the picture has not had yet goes to it with the first wake-up after its period,
        // which streaming brings soon enough; otherwise the thread wakes for it.
        if (pictureBehind && deadline > lastPicture + 2 * picturePeriod) deadline = lastPicture + picturePeriod;
        // Waiting for a slot, the thread is not woken by input: the slot's step takes the latest.
        awaitingFrameSlot_.store(awaitingSlot);
        stopped = waitForChange(stop, deadline);
        awaitingFrameSlot_.store(false);
    }
    sleepOverTicks(false);
    debugLog("KB灯光线程设定退出");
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

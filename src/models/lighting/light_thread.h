#pragma once

#include "models/keyboard_lighting_engine.h"
#include "models/lighting/lighting_engine.h"
#include "platform/event.h"
#include "platform/worker_thread.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace norvane {

class CMovantisKeyboardDevice;

namespace lighting {

// The keyboard's lighting engine on its light thread. The thread steps the light mode on the ticks
// of the step clock, shows the changed frames on the device's page while the window is shown (the
// latest once a picture period while frames stream faster), and streams the frames of the
// software-driven modes (29, 30) to the keyboard: every changed frame, at most one per frame
// period of the link, and the unchanged frame again once a second. Between
// steps it sleeps until the next step, stream or change is due; a frame that cannot change by
// itself (a still mode, or a reactive one with nothing left to fade) is computed once and the
// thread then sleeps until the settings or the input change. When the page's picture is the only
// one to see the frames, the thread wakes once a picture period and runs the steps of the ticks it
// slept over in one go; key presses and new settings, which still wake it at once, first run the
// steps due before them, so the frames are those of a thread woken on every tick.
class LightThread final : public KeyboardLightingEngine {
public:
    static constexpr uint32_t kStopLimitMs = 1000;

    // The device must outlive the engine (it owns it).
    explicit LightThread(CMovantisKeyboardDevice& device);
    // Stops the light thread.
    ~LightThread() override;
    LightThread(const LightThread&) = delete;
    LightThread& operator=(const LightThread&) = delete;

    void applyLightSettings() override;
    void prepareMode(uint8_t mode) override;
    void clearReactiveState() override;
    void reactiveInput(size_t keyNumber, bool pressed) override;
    void startLightThread() override;
    void feedAudioLevels(std::span<const int32_t> values) override;
    void feedAudioBands(std::span<const int32_t> values) override;
    void feedOutsideKeyColours(std::span<const Rgb> colours) override;
    void displayChanged() override;

    // The engine's frame and custom colours as they are now (for tests and the picture sheet).
    std::array<uint32_t, keyNumberCount> frame() const;
    std::array<Rgb, keyNumberCount> customColours() const;

private:
    using Clock = std::chrono::steady_clock;

    // Takes the device's light settings, colour record and key maps; prepares the mode when
    // `force` is set or the engine finds it necessary, reading the custom colours for mode 20.
    void takeSettings(bool force);
    // The custom colours of the group: from the keyboard when it answers (they then go into the
    // profile document too), otherwise from the document.
    void loadCustomColours(uint8_t group);
    void settingsChanged();
    void inputArrived();
    // Values from outside for the engine; only the mode they drive steps at once.
    void feedInput(std::span<const int32_t> values, void (LightingEngine::*feed)(std::span<const int32_t>),
                   uint8_t drivenMode);

    // The tick of the step clock at `now` (mutex_ held).
    uint64_t tickAt(Clock::time_point now) const;
    // With mutex_ held, before input or settings reach the engine: while the thread sleeps over
    // ticks, the steps due before now run first.
    void catchUpBeforeChange();

    void run(Event& stop);
    // Waits for stop or a change, until the deadline (max: without limit); true when stop is set.
    bool waitForChange(Event& stop, Clock::time_point deadline);
    // Sends the frame to the keyboard; false when it was not taken.
    bool stream(const std::array<uint32_t, keyNumberCount>& frame);

    CMovantisKeyboardDevice& device_;
    mutable std::mutex mutex_;
    LightingEngine engine_;
    // The keyboard's key positions, as its information block gave them when the settings were
    // last taken: the size of a streamed frame.
    uint8_t keyCount_ = 0;
    // Guarded by mutex_: when the step clock started, whether the thread sleeps over ticks whose
    // steps it runs when it wakes, and whether a step ran since the thread last took the frame.
    Clock::time_point start_{};
    bool sleepsOverTicks_ = false;
    bool frameStepped_ = false;

    // Set by the calls of the other threads, taken by the light thread.
    Event wake_{Event::Reset::Automatic};
    std::atomic<bool> settingsChanged_{true};
    std::atomic<bool> inputArrived_{false};
    // Set while the thread waits only for the link's next frame slot, which comes within a frame
    // period: input then needs no wake-up of its own.
    std::atomic<bool> awaitingFrameSlot_{false};

    // Last, so that it stops before anything it uses goes away.
    WorkerThread thread_{kStopLimitMs};
};

}  // namespace lighting
}  // namespace norvane

#pragma once

#include "device/supported_interface_table.h"
#include "editors/light_colour_rules.h"
#include "profiles/profile_records.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

namespace norvane {

// The lighting effect every connected device can share: one of five kinds of effect, which each
// kind of device knows under a light mode code of its own.
enum class SharedEffectType : uint8_t { Breathing = 0, Static = 1, Flashing = 2, ColourCycle = 3, Off = 4 };

struct SharedEffect {
    SharedEffectType type = SharedEffectType::Off;
    uint8_t brightnessLevel = 0;  // 0..4
    uint8_t speed = 0;            // 0..4
    bool forward = true;          // breathing runs forward (up) when set
    bool colourCycle = false;     // colours from the colour wheel instead of the fixed colour
    RgbColour colour;

    friend bool operator==(const SharedEffect&, const SharedEffect&) = default;
};

// The effect type of a device's light mode, and the mode of a type on a kind of device; none for
// a mode without counterpart and for kinds that share no effect.
std::optional<SharedEffectType> sharedEffectTypeOf(DeviceKind kind, uint8_t mode);
std::optional<uint8_t> sharedEffectModeOf(DeviceKind kind, SharedEffectType type);
// The shared effect a device's light settings describe: brightness, speed, direction (Fx),
// multicolour and colour; none when its mode has no counterpart.
std::optional<SharedEffect> sharedEffectOf(DeviceKind kind, const LightInfo& light);

// One step of a position that wraps: up, value + step, or 0 once that reaches the limit; down,
// value − step while that (as a byte) stays below the limit, else limit − step.
uint8_t stepWrap(bool up, uint8_t limit, uint8_t value, uint8_t step);

inline constexpr std::array<uint8_t, 5> kSharedBrightnessTable{0, 80, 135, 195, 255};
// Clock ticks per frame by speed: the faster the speed, the fewer ticks.
inline constexpr std::array<uint8_t, 5> kSharedSpeedTicks{8, 6, 4, 2, 1};
// The tick the speeds are counted in, that of the desktop's usual timer resolution.
inline constexpr std::chrono::microseconds kSharedEffectTick{15625};
inline constexpr size_t kColourWheelSize = 192;
inline constexpr size_t kBreathingCurveSize = 128;

// The colour wheel: six segments of 32 colours, red through yellow, green, cyan, blue and magenta
// back to red. Entry index % 192.
RgbColour colourWheelEntry(size_t index);
// The breathing curve: 64 rising values, then the same falling.
uint8_t breathingCurveAt(size_t index);

// The time between two frames of the effect at a speed (0..4; others as 0).
std::chrono::microseconds sharedEffectFramePeriod(uint8_t speed);

// The frames of the shared effect, one per call, each a 32-bit value: red in the low byte, then
// green, blue, and the brightness in the high byte. Keeps the animation's positions between calls.
class SharedEffectFrames {
public:
    // The next frame at the time nowMs (milliseconds of a steady clock; flashing toggles by it).
    uint32_t next(const SharedEffect& effect, uint64_t nowMs);

private:
    uint8_t breathingPosition_ = 0;
    uint8_t breathingWheel_ = 0;
    uint8_t cycleWheel_ = 0;
    bool flashOn_ = false;
    uint8_t flashWheel_ = 0;
    uint64_t lastToggleMs_ = 0;
};

}  // namespace norvane

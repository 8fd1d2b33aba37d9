/*
 * Translates between each device kind's light mode codes and the five shared effect types, and
 * animates a shared effect frame by frame. A SharedEffectFrames object keeps the breathing
 * position, the colour-wheel positions and the flash state across calls to next. Each call
 * advances one step of the chosen effect and returns one packed colour and brightness value. The
 * caller paces the calls with sharedEffectFramePeriod, except for flashing, which toggles by the
 * clock time passed in.
 */
#include "editors/shared_light_effect.h"

namespace norvane {
namespace {

struct KindModes {
    DeviceKind kind;
    std::array<uint8_t, 5> modes;  // by type: breathing, static, flashing, colour cycle, off
};

// Each row gives a kind's mode code at the index of each effect type. For example, mouse mode 3
// sits at index 1 and is Static, and keyboard mode 23 is Flashing. Kinds not listed share no
// effect.
constexpr std::array<KindModes, 4> kModesByKind{{
    {DeviceKind::Keyboard, {5, 6, 23, 4, 28}},
    {DeviceKind::Mouse, {2, 3, 4, 1, 10}},
    {DeviceKind::MousePad, {2, 3, 4, 1, 8}},
    {DeviceKind::Headset, {2, 3, 4, 1, 8}},
}};

constexpr std::array<uint8_t, 32> kRisingRamp{1,  3,  5,  7,  10, 14, 18, 22, 26, 32, 38,  44,  50,  57,  65,  73,
                                              81, 89, 99, 109, 119, 129, 140, 152, 164, 176, 188, 200, 213, 227, 241, 255};
constexpr std::array<uint8_t, 32> kFallingRamp{248, 234, 220, 206, 194, 182, 170, 158, 146, 134, 124, 114, 104, 94, 85, 77,
                                               69,  61,  53,  47,  41,  35,  29,  24,  20,  16,  12,  8,   6,   4,  2,  0};
constexpr std::array<uint8_t, 64> kBreathingRise{0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,
                                                 16,  18,  20,  22,  24,  27,  30,  33,  36,  39,  42,  45,  49,
                                                 53,  57,  61,  65,  69,  73,  77,  81,  85,  89,  94,  99,  104,
                                                 109, 114, 119, 124, 129, 134, 140, 146, 152, 158, 164, 170, 176,
                                                 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};
// The colour-wheel entries skipped per flash toggle and per breathing colour change.
constexpr uint8_t kFlashWheelStep = 14;
constexpr uint8_t kBreathingWheelStep = 16;
constexpr uint32_t kFlashTickMs = 200;

// Receiver kinds stand for the device behind the receiver.
DeviceKind directKind(DeviceKind kind)
{
    if (kind == DeviceKind::KeyboardReceiver) return DeviceKind::Keyboard;
    if (kind == DeviceKind::MouseReceiver) return DeviceKind::Mouse;
    return kind;
}

const KindModes* modesOf(DeviceKind kind)
{
    for (const KindModes& row : kModesByKind) {
        // Receiver kinds are compared as the device they stand for.
        if (row.kind == directKind(kind)) return &row;
    }
    return nullptr;
}

uint8_t speedIndex(uint8_t speed)
{
    // A speed outside the table is treated as speed 0, the slowest (8 ticks).
    return speed < kSharedSpeedTicks.size() ? speed : 0;
}

uint8_t brightnessOf(const SharedEffect& effect)
{
    // A brightness level above 4 gives brightness 0.
    return effect.brightnessLevel < kSharedBrightnessTable.size() ? kSharedBrightnessTable[effect.brightnessLevel] : 0;
}

uint32_t frameValue(const RgbColour& colour, uint8_t brightness)
{
    return uint32_t{colour.red} | uint32_t{colour.green} << 8 | uint32_t{colour.blue} << 16 | uint32_t{brightness} << 24;
}

}  // namespace

std::optional<SharedEffectType> sharedEffectTypeOf(DeviceKind kind, uint8_t mode)
{
    const KindModes* row = modesOf(kind);
    if (row == nullptr) return std::nullopt;
    // The first effect type whose code matches wins.
    for (size_t type = 0; type < row->modes.size(); ++type) {
        if (row->modes[type] == mode) return static_cast<SharedEffectType>(type);
    }
    return std::nullopt;
}

std::optional<uint8_t> sharedEffectModeOf(DeviceKind kind, SharedEffectType type)
{
    const KindModes* row = modesOf(kind);
    const auto index = static_cast<size_t>(type);
    // An effect type outside the five gives no mode.
    if (row == nullptr || index >= row->modes.size()) return std::nullopt;
    return row->modes[index];
}

std::optional<SharedEffect> sharedEffectOf(DeviceKind kind, const LightInfo& light)
{
    const std::optional<SharedEffectType> type = sharedEffectTypeOf(kind, light.selectItem);
    if (!type) return std::nullopt;
    SharedEffect effect;
    effect.type = *type;
    // The level is copied as it is. An out-of-range level shows as brightness 0 when frames are
    // made.
    effect.brightnessLevel = light.light;
    effect.speed = light.speed;
    effect.forward = light.fx != 0;
    effect.colourCycle = light.multiColor != 0;
    effect.colour = lightColourOf(light);
    return effect;
}

uint8_t stepWrap(bool up, uint8_t limit, uint8_t value, uint8_t step)
{
    if (up) {
        // Summing in unsigned keeps value + step from wrapping as a byte before the limit test.
        // For example, with limit 192, 176 + 16 reaches 192 and gives 0.
        const unsigned next = unsigned{value} + step;
        return next >= limit ? 0 : static_cast<uint8_t>(next);
    }
    // Going down, the subtraction wraps as a byte. With limit 128, 0 − 1 becomes 255, which is not
    // below 128, so the result is 127.
    const auto next = static_cast<uint8_t>(value - step);
    return next < limit ? next : static_cast<uint8_t>(limit - step);
}

RgbColour colourWheelEntry(size_t index)
{
    index %= kColourWheelSize;
    // The segment is index / 32 and the position inside it is index % 32. For example, index 40 is
    // segment 1, position 8: green stays at 255 while red falls along the falling ramp.
    const size_t k = index % 32;
    switch (index / 32) {
    case 0:
        return {255, kRisingRamp[k], 0};
    case 1:
        return {kFallingRamp[k], 255, 0};
    case 2:
        return {0, 255, kRisingRamp[k]};
    case 3:
        return {0, kFallingRamp[k], 255};
    case 4:
        return {kRisingRamp[k], 0, 255};
    default:
        return {255, 0, kFallingRamp[k]};
    }
}

uint8_t breathingCurveAt(size_t index)
{
    index %= kBreathingCurveSize;
    // Indices 64..127 read the rising table backwards, so 64 gives its last entry and 127 its
    // first, mirroring the rise.
    return index < kBreathingRise.size() ? kBreathingRise[index] : kBreathingRise[kBreathingCurveSize - 1 - index];
}

std::chrono::microseconds sharedEffectFramePeriod(uint8_t speed)
{
    // At speed 0 this is 8 × 15 625 µs = 125 ms per frame; at speed 4 it is 15.625 ms.
    return kSharedEffectTick * kSharedSpeedTicks[speedIndex(speed)];
}

uint32_t SharedEffectFrames::next(const SharedEffect& effect, uint64_t nowMs)
{
    switch (effect.type) {
    case SharedEffectType::Breathing: {
        // The breathing position moves one step per frame: up when forward, wrapping 127 to 0;
        // down otherwise, wrapping 0 to 127.
        breathingPosition_ = stepWrap(effect.forward, kBreathingCurveSize, breathingPosition_, 1);
        RgbColour colour = effect.colour;
        if (effect.colourCycle) {
            // In colour-cycle mode the wheel advances 16 entries on every frame at curve position
            // 0 or 1, near the dark end of the curve.
            if (breathingPosition_ <= 1) breathingWheel_ = stepWrap(true, kColourWheelSize, breathingWheel_, kBreathingWheelStep);
            colour = colourWheelEntry(breathingWheel_);
        }
        // The curve scales the level's brightness. For example, 255 × 255 / 256 gives 254 at the
        // peak.
        const auto brightness = static_cast<uint8_t>(brightnessOf(effect) * breathingCurveAt(breathingPosition_) / 256);
        return frameValue(colour, brightness);
    }
    case SharedEffectType::Static:
        return frameValue(effect.colour, brightnessOf(effect));
    case SharedEffectType::Flashing:
        // The toggle interval is ticks × 200 ms: 1600 ms at speed 0 and 200 ms at speed 4. Because
        // lastToggleMs_ starts at 0, the first call at a steady-clock time past that interval
        // switches the light on.
        if (nowMs - lastToggleMs_ >= uint64_t{kSharedSpeedTicks[speedIndex(effect.speed)]} * kFlashTickMs) {
            flashOn_ = !flashOn_;
            lastToggleMs_ = nowMs;
            const unsigned next = unsigned{flashWheel_} + kFlashWheelStep;
            // The flash wheel is reset to 0 at 192 or beyond instead of wrapping by remainder.
            flashWheel_ = static_cast<uint8_t>(next >= kColourWheelSize ? 0 : next);
        }
        // The dark half of a flash is an all-zero frame.
        if (!flashOn_) return 0;
        return frameValue(effect.colourCycle ? colourWheelEntry(flashWheel_) : effect.colour, brightnessOf(effect));
    case SharedEffectType::ColourCycle:
        // The colour cycle moves one wheel entry per frame, so a full turn takes 192 frames.
        cycleWheel_ = stepWrap(true, kColourWheelSize, cycleWheel_, 1);
        return frameValue(colourWheelEntry(cycleWheel_), brightnessOf(effect));
    case SharedEffectType::Off:
        break;
    }
    // Off, and any type value outside the enum, gives an all-zero frame.
    return 0;
}

}  // namespace norvane

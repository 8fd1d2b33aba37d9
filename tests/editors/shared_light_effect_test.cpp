// The shared lighting effect: which mode each kind of device runs it in, and its frames.
#include "editors/shared_light_effect.h"

#include <gtest/gtest.h>

#include <set>

namespace norvane {
namespace {

uint8_t brightnessOf(uint32_t frame)
{
    // Frames pack brightness in the top byte and red, green and blue in the three bytes below, red
    // lowest, so 0x50030201 is brightness 0x50 with colour 1, 2, 3.
    return static_cast<uint8_t>(frame >> 24);
}

RgbColour colourOf(uint32_t frame)
{
    return RgbColour{static_cast<uint8_t>(frame), static_cast<uint8_t>(frame >> 8), static_cast<uint8_t>(frame >> 16)};
}

TEST(SharedLightEffectTest, EachKindRunsTheEffectInItsOwnMode)
{
    struct Case {
        uint8_t keyboardMode;
        SharedEffectType type;
        uint8_t mouseMode;
        uint8_t padMode;
    };
    // Keyboards and keyboard receivers share one mode numbering, mice and mouse receivers another,
    // and mouse pads and headsets a third; the last two differ only for Off (10 against 8).
    const Case cases[] = {
        {5, SharedEffectType::Breathing, 2, 2}, {6, SharedEffectType::Static, 3, 3},   {23, SharedEffectType::Flashing, 4, 4},
        {4, SharedEffectType::ColourCycle, 1, 1}, {28, SharedEffectType::Off, 10, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sharedEffectTypeOf(DeviceKind::Keyboard, c.keyboardMode), c.type);
        EXPECT_EQ(sharedEffectTypeOf(DeviceKind::KeyboardReceiver, c.keyboardMode), c.type);
        EXPECT_EQ(sharedEffectModeOf(DeviceKind::Mouse, c.type), c.mouseMode);
        EXPECT_EQ(sharedEffectModeOf(DeviceKind::MouseReceiver, c.type), c.mouseMode);
        EXPECT_EQ(sharedEffectModeOf(DeviceKind::MousePad, c.type), c.padMode);
        EXPECT_EQ(sharedEffectModeOf(DeviceKind::Headset, c.type), c.padMode);
    }
    // A mode without counterpart has no shared effect.
    LightInfo light;
    light.selectItem = 7;
    // Keyboard mode 7 appears in no case, so sharedEffectOf gives an empty optional.
    EXPECT_FALSE(sharedEffectOf(DeviceKind::Keyboard, light));
    // An unknown device kind gives no type, even for a mode that keyboards map.
    EXPECT_FALSE(sharedEffectTypeOf(static_cast<DeviceKind>(5), 4));

    // Mode 4 is ColourCycle; the next two values and the two flags pass into the effect in order,
    // and 10, 20, 30 become its colour.
    light = LightInfo{4, 3, 2, 1, 1, 10, 20, 30};
    const std::optional<SharedEffect> effect = sharedEffectOf(DeviceKind::Keyboard, light);
    ASSERT_TRUE(effect);
    EXPECT_EQ(*effect, (SharedEffect{SharedEffectType::ColourCycle, 3, 2, true, true, {10, 20, 30}}));
}

TEST(SharedLightEffectTest, StepWrapTurnsAtItsLimit)
{
    struct Case {
        bool up;
        uint8_t limit, value, step, expected;
    };
    // Going up, reaching the limit resets to 0 (127 + 1 = 128 with limit 128). Going down below
    // zero gives limit minus step rather than a modular wrap: 10 - 16 with limit 192 yields 176,
    // and 0 - 1 with limit 128 yields 127.
    const Case cases[] = {
        {true, 128, 0, 1, 1},     {true, 128, 127, 1, 0},  {true, 192, 176, 16, 0}, {true, 192, 160, 16, 176},
        {false, 128, 5, 1, 4},    {false, 128, 0, 1, 127}, {false, 192, 10, 16, 176},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepWrap(c.up, c.limit, c.value, c.step), c.expected) << c.up << ' ' << int(c.value);
    }
}

TEST(SharedLightEffectTest, WheelAndCurveHaveTheirShape)
{
    EXPECT_EQ(colourWheelEntry(0), (RgbColour{255, 1, 0}));
    EXPECT_EQ(colourWheelEntry(31), (RgbColour{255, 255, 0}));
    EXPECT_EQ(colourWheelEntry(32), (RgbColour{248, 255, 0}));
    EXPECT_EQ(colourWheelEntry(191), (RgbColour{255, 0, 0}));
    // The breathing curve takes 128 steps: it rises from 0 to 255 by step 63, holds 255 at 64 and
    // is back at 0 by 127.
    EXPECT_EQ(breathingCurveAt(0), 0);
    EXPECT_EQ(breathingCurveAt(63), 255);
    EXPECT_EQ(breathingCurveAt(64), 255);
    EXPECT_EQ(breathingCurveAt(127), 0);
    // Speed 4 gives a frame every 15625 µs and speed 0 every 125000 µs, eight times as long.
    EXPECT_EQ(sharedEffectFramePeriod(4), std::chrono::microseconds(15625));
    EXPECT_EQ(sharedEffectFramePeriod(0), std::chrono::microseconds(125000));
}

TEST(SharedLightEffectTest, BreathingWithoutColourCycleKeepsTheFixedColour)
{
    SharedEffect effect{SharedEffectType::Breathing, 4, 4, true, false, {10, 200, 30}};
    SharedEffectFrames frames;
    std::set<uint8_t> brightness;
    // 128 frames cover one whole breathing curve, so both the lowest and the highest brightness
    // appear.
    for (int frame = 0; frame < 128; ++frame) {
        const uint32_t value = frames.next(effect, 0);
        EXPECT_EQ(colourOf(value), (RgbColour{10, 200, 30}));
        brightness.insert(brightnessOf(value));
    }
    EXPECT_EQ(*brightness.begin(), 0);
    // 255 * 255 / 256 is 254 in integer arithmetic, one below the curve's peak.
    EXPECT_EQ(*brightness.rbegin(), 255 * 255 / 256);

    // With it, the colour moves round the wheel.
    effect.colourCycle = true;
    std::set<uint32_t> colours;
    // The same SharedEffectFrames carries on from the breathing run; counting distinct colours
    // only checks that the wheel moves, not which entries it visits.
    for (int frame = 0; frame < 1024; ++frame) colours.insert(frames.next(effect, 0) & 0xFFFFFF);
    EXPECT_GT(colours.size(), 3u);
}

TEST(SharedLightEffectTest, FramesOfTheOtherTypes)
{
    SharedEffectFrames frames;
    const SharedEffect fixed{SharedEffectType::Static, 1, 0, true, false, {1, 2, 3}};
    // Static gives brightness 0x50 for this effect with the fixed colour, and Off gives 0 whatever
    // its colour and flags.
    EXPECT_EQ(frames.next(fixed, 0), 0x50030201u);
    EXPECT_EQ(frames.next(SharedEffect{SharedEffectType::Off, 4, 0, true, true, {9, 9, 9}}, 0), 0u);

    const SharedEffect cycle{SharedEffectType::ColourCycle, 4, 0, true, false, {}};
    // Colour cycle advances one wheel entry per call, starting at entry 1 even after the Static
    // and Off frames on the same object.
    EXPECT_EQ(colourOf(frames.next(cycle, 0)), colourWheelEntry(1));
    EXPECT_EQ(colourOf(frames.next(cycle, 0)), colourWheelEntry(2));

    // Flashing toggles once speed ticks × 200 ms have passed (speed 3: 2 × 200 ms).
    const SharedEffect flash{SharedEffectType::Flashing, 4, 3, true, false, {7, 8, 9}};
    SharedEffectFrames flashing;
    // The second argument is the time in milliseconds: the frame at 0 is dark, the light comes on
    // at 400 and stays on until 800.
    EXPECT_EQ(flashing.next(flash, 0), 0u);
    EXPECT_EQ(flashing.next(flash, 400), 0xFF090807u);
    EXPECT_EQ(flashing.next(flash, 799), 0xFF090807u);
    EXPECT_EQ(flashing.next(flash, 800), 0u);
}

}  // namespace
}  // namespace norvane

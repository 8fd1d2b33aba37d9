#include "models/lighting/led_frame_images.h"
#include "models/lighting/lighting_engine.h"

#include <gtest/gtest.h>

#include <set>

namespace norvane::lighting {
namespace {

LightInfo lightSettings(uint8_t mode, uint8_t brightness = 4, uint8_t speed = 4, uint8_t variant = 1, bool multiColour = true)
{
    LightInfo settings;
    settings.selectItem = mode;
    settings.light = brightness;
    settings.speed = speed;
    settings.fx = variant;
    settings.multiColor = multiColour ? 1 : 0;
    settings.red = 0xFF;
    settings.green = 0x80;
    settings.blue = 0x10;
    return settings;
}

LightControlColour colourOf(const LightingEngine& engine, size_t key)
{
    return unpackFrameColour(engine.frame()[key]);
}

// Key numbers with an LED: every key of the grid at LED = key number, but key 110 (Fn), which has
// a position and no LED, and key 16, which the keyboard does not have at all.
KeyIndexMaps testMaps()
{
    KeyIndexMaps maps;
    for (size_t key = 0; key < kFirstVirtualKey; ++key) {
        maps.keyIndex[key] = static_cast<uint8_t>(key);
        maps.ledIndex[key] = static_cast<uint8_t>(key);
    }
    maps.ledIndex[110] = kNoKeyPosition;
    maps.keyIndex[16] = kNoKeyPosition;
    maps.ledIndex[16] = kNoKeyPosition;
    return maps;
}

TEST(LightingStepsTest, EveryModeFillsTheFrameAndStillModesSettle)
{
    for (uint8_t mode = 0; mode < kModeCount; ++mode) {
        LightingEngine engine;
        engine.setKeyMaps(testMaps());
        engine.applySettings(lightSettings(mode), 0);
        engine.feedAudioBands(std::array<int32_t, 6>{200, 100, 50, 0, 0, 0});
        std::array<int32_t, 25> loud{};
        loud.fill(1500);
        engine.feedAudioLevels(loud);
        engine.reactiveInput(51, true);
        bool animating = false;
        bool lit = false;
        for (uint32_t step = 0; step < 40; ++step) {
            animating = engine.step(step * 100);
            for (uint32_t entry : engine.frame()) lit = lit || (entry >> 24) != 0;
        }
        // Mode 20 has no custom colours here; mode 28 is off.
        if (mode != 20 && mode != 28) {
            EXPECT_TRUE(lit) << "mode " << int(mode) << " never lit a key";
        }
        const bool still = mode == 0 || mode == 6 || mode == 17 || mode == 19 || mode == 20 || mode == 28 || mode == 30;
        if (still) {
            EXPECT_FALSE(animating) << "mode " << int(mode);
        }
    }
}

TEST(LightingStepsTest, BrightnessZeroStreamsAnAllZeroFrame)
{
    for (uint8_t mode : {1, 4, 6, 10, 29, 30}) {
        LightingEngine engine;
        engine.setKeyMaps(testMaps());
        engine.applySettings(lightSettings(mode, 0), 0);
        engine.feedAudioBands(std::array<int32_t, 3>{255, 255, 255});
        for (uint32_t step = 0; step < 5; ++step) engine.step(step * 16);
        const LedColourImage image = streamImageOf(engine.frame(), engine.state().maps, 104);
        EXPECT_EQ(std::count(image.data(), image.data() + image.size(), 0), static_cast<long>(image.size())) << "mode " << int(mode);
    }
}

TEST(LightingStepsTest, AKeyWithoutAnLedIsDrawnButNeverStreamed)
{
    LightingEngine engine;
    engine.setKeyMaps(testMaps());
    engine.applySettings(lightSettings(kOutsideColourMode), 0);
    engine.feedAudioBands(std::array<int32_t, 3>{255, 128, 0});
    engine.step(0);
    EXPECT_EQ(colourOf(engine, 110), (LightControlColour{255, 128, 0, 255}));
    EXPECT_EQ(colourOf(engine, 16), (LightControlColour{255, 128, 0, 255}));

    std::array<uint32_t, keyNumberCount> onlyFn{};
    onlyFn[110] = engine.frame()[110];
    onlyFn[16] = engine.frame()[16];
    const LedColourImage dark = streamImageOf(onlyFn, engine.state().maps, 126);
    EXPECT_EQ(std::count(dark.data(), dark.data() + dark.size(), 0), static_cast<long>(dark.size()));
    // Every other key reaches its LED, scaled by its alpha (255 × 255 >> 8 = 254).
    const LedColourImage full = streamImageOf(engine.frame(), engine.state().maps, 126);
    EXPECT_EQ(full.colourAt(5), (std::array<uint8_t, 3>{254, 127, 0}));
}

TEST(LightingStepsTest, OutsideColoursKeyByKeyLastUntilASingleOutsideColourComes)
{
    LightingEngine engine;
    engine.setKeyMaps(testMaps());
    engine.applySettings(lightSettings(kOutsideColourMode, 2), 0);
    std::array<Rgb, 3> keys{Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}};
    engine.feedOutsideKeyColours(keys);
    engine.step(0);
    // Each key its own colour at the brightness; keys past the list go dark.
    EXPECT_EQ(colourOf(engine, 0), (LightControlColour{255, 0, 0, BrightnessLevels[2]}));
    EXPECT_EQ(colourOf(engine, 2), (LightControlColour{0, 0, 255, BrightnessLevels[2]}));
    EXPECT_EQ(colourOf(engine, 3), (LightControlColour{0, 0, 0, BrightnessLevels[2]}));

    // A later, shorter list does not leave the keys it no longer names lit.
    engine.feedOutsideKeyColours(std::array<Rgb, 1>{Rgb{9, 9, 9}});
    engine.step(1);
    EXPECT_EQ(colourOf(engine, 1), (LightControlColour{0, 0, 0, BrightnessLevels[2]}));

    engine.feedAudioBands(std::array<int32_t, 3>{10, 20, 30});
    engine.step(2);
    EXPECT_EQ(colourOf(engine, 0), (LightControlColour{10, 20, 30, BrightnessLevels[2]}));
    EXPECT_EQ(colourOf(engine, 2), (LightControlColour{10, 20, 30, BrightnessLevels[2]}));
}

TEST(LightingStepsTest, KeyPhasesStartAlongTheGridByColumnAndRow)
{
    LightingEngine engine;
    engine.applySettings(lightSettings(22), 0);
    struct Case {
        uint8_t key;  // column, row in the grid
        uint8_t phase;
    };
    const Case cases[] = {
        {0, 176},    // 2, 0: 192 - 16
        {21, 149},   // 1, 1: 192 - 8 - 35
        {105, 9},    // 1, 5: 192 - 8 - 175
        {120, 157},  // 0, 1: 192 - 35
        {41, 173},   // 22, 1: 192 - 176 - 35 + 192
        {118, 68},   // 22, 4: 192 - 176 - 140 + 192
    };
    for (const Case& c : cases) EXPECT_EQ(engine.state().keyPhase[c.key], c.phase) << "key " << int(c.key);
}

TEST(LightingStepsTest, ColumnWaveStepsSevenRoundTheWheelPerColumn)
{
    LightingEngine engine;
    engine.applySettings(lightSettings(1), 0);
    // Forwards from phase 0: phase 1, so column 0 starts at 2 + 64 and each column is 7 further on.
    engine.step(0);
    EXPECT_EQ(colourOf(engine, 120), (LightControlColour{ColourWheel[66].red, ColourWheel[66].green, ColourWheel[66].blue, 255}));
    EXPECT_EQ(colourOf(engine, 21), (LightControlColour{ColourWheel[73].red, ColourWheel[73].green, ColourWheel[73].blue, 255}));
    // Phase 180: column 0 at 181, column 1 at 188, column 2 past the wheel's end at 3.
    while (engine.state().phase != 180) engine.step(0);
    EXPECT_EQ(colourOf(engine, 21), (LightControlColour{ColourWheel[188].red, ColourWheel[188].green, ColourWheel[188].blue, 255}));
    EXPECT_EQ(colourOf(engine, 0), (LightControlColour{ColourWheel[3].red, ColourWheel[3].green, ColourWheel[3].blue, 255}));
}

// The lit keys after n steps of a burst from key 51 (grid column 10, row 2).
std::set<uint8_t> litAfterBurst(uint8_t mode, int steps)
{
    LightingEngine engine;
    engine.applySettings(lightSettings(mode), 0);
    engine.reactiveInput(51, true);
    engine.reactiveInput(51, false);
    for (int step = 0; step < steps; ++step) engine.step(0);
    std::set<uint8_t> lit;
    for (size_t key = 0; key < kFirstVirtualKey; ++key) {
        if (engine.state().level[key] != 0) lit.insert(static_cast<uint8_t>(key));
    }
    return lit;
}

TEST(LightingStepsTest, BurstsSpreadFromThePressedKeyInTheirOwnDirections)
{
    // Two steps: the key itself, then its neighbours one cell away.
    const std::set<uint8_t> cross = litAfterBurst(8, 2);
    for (uint8_t key : {51, 30, 72, 50, 52}) EXPECT_TRUE(cross.count(key)) << "mode 8 lit no key " << int(key);
    for (uint8_t key : {29, 31, 71, 73}) EXPECT_FALSE(cross.count(key)) << "mode 8 lit diagonal key " << int(key);

    const std::set<uint8_t> diagonal = litAfterBurst(9, 2);
    for (uint8_t key : {51, 29, 31, 71, 73}) EXPECT_TRUE(diagonal.count(key)) << "mode 9 lit no key " << int(key);
    for (uint8_t key : {30, 72, 50, 52}) EXPECT_FALSE(diagonal.count(key)) << "mode 9 lit straight key " << int(key);

    // Other modes do not answer keys; the bursts die away and settle.
    EXPECT_TRUE(litAfterBurst(1, 2).empty());
    LightingEngine engine;
    engine.applySettings(lightSettings(8), 0);
    engine.reactiveInput(51, true);
    int steps = 0;
    while (engine.step(0) && steps < 200) ++steps;
    EXPECT_LT(steps, 200);
}

TEST(LightingStepsTest, LoudMusicLetsABeatBurstGoFromTheCentreKey)
{
    LightingEngine engine;
    engine.applySettings(lightSettings(kMusicMode), 2);
    std::array<int32_t, 25> full{};
    full.fill(2000);  // every band adds 25 to the beat counter
    engine.feedAudioLevels(full);
    engine.feedAudioLevels(full);
    EXPECT_EQ(engine.state().planes[0][10], 0) << "50 is below the threshold of 71";
    engine.feedAudioLevels(full);
    EXPECT_EQ(engine.state().beatTotal, 0u);
    for (const auto& plane : engine.state().planes) EXPECT_EQ(plane[10], 1 << 2) << "key 51: column 10, row 2";

    // Silence adds nothing; another sub-effect does not count at all.
    std::array<int32_t, 25> silence{};
    for (int feed = 0; feed < 10; ++feed) engine.feedAudioLevels(silence);
    EXPECT_EQ(engine.state().beatTotal, 0u);
    engine.applySettings(lightSettings(kMusicMode), 0);
    for (int feed = 0; feed < 3; ++feed) engine.feedAudioLevels(full);
    EXPECT_EQ(engine.state().beatTotal, 0u);
}

TEST(LightingStepsTest, BlinkTogglesAfterItsSpeedsTimeAndShowsTheNextColour)
{
    LightingEngine engine;
    engine.applySettings(lightSettings(23, 4, 4), 0);  // speed 4: every 200 ms
    engine.step(1000);
    const LightControlColour first = colourOf(engine, 0);
    EXPECT_EQ(first.alpha, 255);
    engine.step(1199);
    EXPECT_EQ(colourOf(engine, 0), first);
    engine.step(1200);
    EXPECT_EQ(colourOf(engine, 0).alpha, 0);
    engine.step(1400);
    EXPECT_NE(colourOf(engine, 0), first) << "16 further round the wheel";
    EXPECT_EQ(colourOf(engine, 0).alpha, 255);
}


// The light thread wakes on every tick, or once a picture period and runs the steps it slept over;
// key presses run the steps due before them first. Either way the frames are the same.
TEST(LightingStepsTest, StepsSleptOverLeaveTheFrameAsStepsOnEveryTickWould)
{
    struct Case {
        uint8_t mode;
        uint8_t speed;
    };
    // The column wave on every tick, the slow scanner bar, blink (which reads the step's time),
    // random breathing, the key flash and the cross burst answering a key press, the music.
    const Case cases[] = {{1, 4}, {2, 0}, {23, 2}, {15, 3}, {7, 3}, {8, 4}, {29, 0}};
    constexpr uint64_t kTicks = 200;
    constexpr uint64_t kPressTick = 61;
    constexpr uint64_t kReleaseTick = 67;
    // A wake-up every 50 ms is every 3.2 ticks: some wake-ups find three steps due, some four.
    const auto wakeTick = [](uint64_t wake) { return wake * 32 / 10; };
    for (const Case& c : cases) {
        const auto prepared = [&] {
            LightingEngine engine;
            engine.setKeyMaps(testMaps());
            engine.applySettings(lightSettings(c.mode, 4, c.speed), 1);
            std::array<int32_t, 25> loud{};
            loud.fill(1500);
            engine.feedAudioLevels(loud);
            engine.seedRandom(7);
            return engine;
        };
        LightingEngine everyTick = prepared();
        LightingEngine seldom = prepared();
        const auto input = [](LightingEngine& engine, uint64_t tick, bool pressed) {
            engine.runDueSteps(tick);
            engine.reactiveInput(51, pressed);
        };
        for (uint64_t tick = 0; tick <= kTicks; ++tick) {
            everyTick.runDueSteps(tick);
            if (tick == kPressTick) input(everyTick, tick, true);
            if (tick == kReleaseTick) input(everyTick, tick, false);
        }
        for (uint64_t wake = 0; wakeTick(wake) <= kTicks; ++wake) {
            const uint64_t tick = wakeTick(wake);
            const uint64_t next = wakeTick(wake + 1);
            seldom.runDueSteps(tick);
            if (kPressTick >= tick && kPressTick < next) input(seldom, kPressTick, true);
            if (kReleaseTick >= tick && kReleaseTick < next) input(seldom, kReleaseTick, false);
        }
        seldom.runDueSteps(kTicks);
        EXPECT_EQ(seldom.frame(), everyTick.frame()) << "mode " << int(c.mode);
        EXPECT_EQ(seldom.nextStepTick(), everyTick.nextStepTick()) << "mode " << int(c.mode);
    }
}

}  // namespace
}  // namespace norvane::lighting

// The cost of one step of every light mode (and of every music sub-effect) over the keyboard's 170
// key numbers, as the light thread runs it: the mode's step filling the whole frame.
// Target: under 2 µs per step.

#include <benchmark/benchmark.h>

#include <string>

#include "models/lighting/lighting_engine.h"

namespace {

using namespace norvane;
using namespace norvane::lighting;

void stepOfMode(benchmark::State& state, uint8_t mode, int musicEffect)
{
    KeyIndexMaps maps;
    for (size_t key = 0; key < kFirstVirtualKey; ++key) {
        maps.keyIndex[key] = static_cast<uint8_t>(key);
        maps.ledIndex[key] = static_cast<uint8_t>(key);
    }
    LightingEngine engine;
    engine.setKeyMaps(maps);
    LightInfo settings;
    settings.selectItem = mode;
    settings.light = 4;
    settings.speed = 4;
    settings.fx = 1;
    settings.multiColor = 1;
    engine.applySettings(settings, musicEffect);
    std::array<int32_t, kAudioLevelCount> levels{};
    for (size_t band = 0; band < levels.size(); ++band) levels[band] = static_cast<int32_t>(band * 80);
    engine.feedAudioLevels(levels);
    engine.feedAudioBands(std::array<int32_t, 3>{10, 200, 90});

    uint32_t nowMs = 0;
    uint32_t steps = 0;
    for (auto _ : state) {
        // Keys keep being pressed, so that the reactive modes have something to do.
        if (++steps % 16 == 0) engine.reactiveInput(steps / 16 % kFirstVirtualKey, true);
        benchmark::DoNotOptimize(engine.step(nowMs += 16));
        benchmark::DoNotOptimize(engine.frame().data());
    }
}

void registerSteps()
{
    for (uint8_t mode = 0; mode < kModeCount; ++mode) {
        if (mode == kMusicMode) {
            for (int effect = 0; effect < 7; ++effect) {
                benchmark::RegisterBenchmark(("step/mode_29_effect_" + std::to_string(effect)).c_str(), stepOfMode, mode, effect);
            }
        } else {
            benchmark::RegisterBenchmark(("step/mode_" + std::to_string(mode)).c_str(), stepOfMode, mode, 0);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    registerSteps();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The host-side cost of one command transaction at zero transfer latency: the command builder, the
// channel, HidDevice's waits and the simulated keyboard's answer, with nothing left to wait for.
// Target: under 20 µs per transaction.

#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "device/command_builders.h"
#include "device/command_channel.h"
#include "sim/keyboard_interfaces.h"
#include "sim/simulated_keyboard.h"

namespace {

using namespace norvane;

void transactionCost(benchmark::State& state, sim::Link link)
{
    sim::SimulatedKeyboard keyboard;
    keyboard.plug(link);
    CommandChannel channel(keyboard);
    const bool receiver = link == sim::Link::Receiver;
    HidDevice& device = receiver ? channel.receiverInterface() : channel.commandInterface();
    if (device.openPath(std::string(sim::pathOf(link, sim::kCommandCollection)), true, true, true, false) != 1) {
        state.SkipWithError("cannot open the simulated keyboard");
        return;
    }
    channel.setLinkMode(receiver ? 2 : 1);
    channel.setOpened(true);

    std::array<uint8_t, 6> status{};
    for (auto _ : state) {
        if (ReadStatus(channel, status, 0) != 1) {
            state.SkipWithError("ReadStatus failed");
            break;
        }
        benchmark::DoNotOptimize(status);
    }
}

BENCHMARK_CAPTURE(transactionCost, wired, sim::Link::Wired)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(transactionCost, receiver, sim::Link::Receiver)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

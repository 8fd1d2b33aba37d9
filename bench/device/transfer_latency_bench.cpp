// How close multi-packet writes come to the time the USB transfers themselves take: a 312-byte key
// table and a 4 KB macro image written to the simulated keyboard with 1 ms per transfer, on the
// wired link and through the receiver. The floor is packets × 2 transfers × 1 ms; the target is a
// ratio of at most 1.05.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "device/command_builders.h"
#include "device/command_channel.h"
#include "sim/keyboard_interfaces.h"
#include "sim/keyboard_memory.h"
#include "sim/simulated_keyboard.h"

namespace {

using namespace norvane;
using namespace std::chrono_literals;

// The simulated keyboard waits this long on every USB transfer; kLatencyMs is the same value in
// milliseconds, used to compute the floor.
constexpr auto kLatency = 1ms;
constexpr double kLatencyMs = std::chrono::duration<double, std::milli>(kLatency).count();
constexpr int kRuns = 5;

// A named write to time; write returns 1 on success, and any other result ends that measurement
// with an error.
struct Workload {
    const char* name;
    std::function<int(CommandChannel&)> write;
};

// Counts only the packets sent to the keyboard; the floor counts each of them as two transfers,
// its request and its reply.
size_t requestsIn(const std::vector<sim::TraceEntry>& trace)
{
    return std::count_if(trace.begin(), trace.end(),
                         [](const sim::TraceEntry& entry) { return entry.direction == sim::Direction::ToKeyboard; });
}

bool measure(sim::Link link, const Workload& workload)
{
    sim::SimulatedKeyboard keyboard;
    keyboard.plug(link);
    CommandChannel channel(keyboard);
    const bool receiver = link == sim::Link::Receiver;
    // Receiver links use the receiver interface and link mode 2; the wired link uses the command
    // interface and mode 1.
    HidDevice& device = receiver ? channel.receiverInterface() : channel.commandInterface();
    if (device.openPath(std::string(sim::pathOf(link, sim::kCommandCollection)), true, true, true, false) != 1) {
        std::fprintf(stderr, "cannot open the simulated keyboard\n");
        return false;
    }
    channel.setLinkMode(receiver ? 2 : 1);
    channel.setOpened(true);
    channel.setTableSize(sim::kKeyTableSize);
    keyboard.setLatency(kLatency);

    std::vector<double> ratios;
    size_t packets = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Cleared before each run, so the packet count covers this run's requests alone.
        keyboard.clearTrace();
        const auto start = std::chrono::steady_clock::now();
        const int result = workload.write(channel);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        if (result != 1) {
            std::fprintf(stderr, "%s failed with result %d\n", workload.name, result);
            return false;
        }
        packets = requestsIn(keyboard.trace());
        // With 10 packets the floor is 10 × 2 × 1 ms = 20 ms, so a run of 20.6 ms gives a ratio of
        // 1.03.
        ratios.push_back(elapsed.count() / (packets * 2 * kLatencyMs));
    }
    std::sort(ratios.begin(), ratios.end());
    // Of the five sorted ratios, index 2 is the middle one; the printed packet count is the last
    // run's.
    const double median = ratios[ratios.size() / 2];
    std::printf("%-12s %-9s %4zu packets  floor %6.1f ms  ratio best %.4f, median %.4f of %d runs  %s\n",
                workload.name, receiver ? "receiver" : "wired", packets, packets * 2 * kLatencyMs, ratios.front(), median,
                kRuns, median <= 1.05 ? "(target <= 1.05 met)" : "(target <= 1.05 missed)");
    return true;
}

}  // namespace

int main()
{
    KeyTable keyTable;
    for (size_t i = 0; i < sim::kKeyTableSize; ++i) keyTable.bytes[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> macroImage(sim::kMacroMemorySize);
    // i * 7 wraps modulo 256 in the cast, so the image holds varied bytes instead of one repeated
    // pattern.
    for (size_t i = 0; i < macroImage.size(); ++i) macroImage[i] = static_cast<uint8_t>(i * 7);

    const Workload workloads[] = {
        {"key table", [&](CommandChannel& channel) { return WriteKeyTable(channel, keyTable, 0); }},
        {"macro image", [&](CommandChannel& channel) { return WriteMacroImage(channel, macroImage); }},
    };
    std::printf("Writes with %.0f ms per USB transfer, elapsed time over the transfer floor:\n", kLatencyMs);
    bool ok = true;
    for (const Workload& workload : workloads) {
        // measure is called before && ok, so every workload and link still runs after an earlier
        // failure.
        for (sim::Link link : {sim::Link::Wired, sim::Link::Receiver}) ok = measure(link, workload) && ok;
    }
    // Only failed writes or opens make the exit code 1; a missed 1.05 target is just printed.
    return ok ? 0 : 1;
}

// Hot plug under stress: the program's main window over the simulated keyboard while cable and
// receiver are plugged and unplugged in random order, faster than the keyboard can synchronise.
// It runs with the other shell tests; alone:
//   shell_tests --gtest_filter='HotplugStress.*'
// NORVANE_STRESS_CYCLES sets the number of plugs and unplugs (500), NORVANE_STRESS_SEED the order.
#include "device_window_test.h"

#include "device/command_builders.h"
#include "device/command_results.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace norvane {
namespace {

size_t entriesIn(const char* folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

unsigned environmentNumber(const char* name, unsigned fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : fallback;
}

class HotplugStress : public test::DeviceWindowTest {
protected:
    // The item shows exactly while a link is plugged in, and the keyboard answers over the link
    // that wins: a connection left on a node that went away would not.
    bool inPluggedState(const sim::SimulatedKeyboard& keyboard)
    {
        const bool cable = keyboard.isPlugged(sim::Link::Wired);
        const bool receiver = keyboard.isPlugged(sim::Link::Receiver);
        CommandChannel& channel = keyboardDevice()->commandChannel();
        if (!cable && !receiver) return connectedItems() == 0 && !channel.opened() && noDeviceNoticeShown();
        DeviceInfoBlock info;
        return connectedItems() == 1 && window->activeDevice() == keyboardDevice() && channel.opened() &&
               channel.usesReceiver() == !cable && ReadDeviceInfo(channel, info) == kCommandOk;
    }
};

TEST_F(HotplugStress, RandomPlugsAndUnplugsEndInThePluggedStateWithNothingLeftBehind)
{
    const unsigned cycles = environmentNumber("NORVANE_STRESS_CYCLES", 500);
    const unsigned seed = environmentNumber("NORVANE_STRESS_SEED", std::random_device{}());
    std::printf("hot-plug stress: %u plugs and unplugs, NORVANE_STRESS_SEED=%u\n", cycles, seed);

    // The first window loads for good what Qt keeps for the rest of the process.
    {
        auto simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{true, false});
        openWindow(KeyboardSimulation::deviceAccess(simulation));
        ASSERT_TRUE(test::processEventsUntil([&] { return inPluggedState(*simulation->keyboard()); }));
        window.reset();
    }
    test::processEventsUntil([] { return false; }, 100);
    const size_t descriptors = entriesIn("/proc/self/fd");
    const size_t threads = entriesIn("/proc/self/task");

    {
        auto simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{false, false});
        sim::SimulatedKeyboard& keyboard = *simulation->keyboard();
        openWindow(KeyboardSimulation::deviceAccess(simulation));
        std::mt19937 random(seed);
        for (unsigned cycle = 0; cycle < cycles; ++cycle) {
            const sim::Link link = random() % 2 == 0 ? sim::Link::Wired : sim::Link::Receiver;
            if (keyboard.isPlugged(link)) {
                keyboard.unplug(link);
            } else {
                keyboard.plug(link);
            }
            // Sometimes the next change comes at once, sometimes in the middle of a synchronisation.
            test::processEventsUntil([] { return false; }, static_cast<int>(random() % 25));
        }
        EXPECT_TRUE(test::processEventsUntil([&] { return inPluggedState(keyboard); }, 5000))
            << "cable " << keyboard.isPlugged(sim::Link::Wired) << ", receiver " << keyboard.isPlugged(sim::Link::Receiver)
            << ", items " << connectedItems();
        window.reset();
    }
    test::processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(entriesIn("/proc/self/fd"), descriptors);
    EXPECT_EQ(entriesIn("/proc/self/task"), threads);
}

}  // namespace
}  // namespace norvane

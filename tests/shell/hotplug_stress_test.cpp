// Hot plug under stress: the program's main window over the simulated keyboard while cable and
// receiver are plugged and unplugged in random order, faster than the keyboard can synchronise.
// It runs with the other shell tests; alone:
//   shell_tests --gtest_filter='HotplugStress.*'
// NORVANE_STRESS_CYCLES sets the number of plugs and unplugs (500), NORVANE_STRESS_SEED the order.
#include "device_window_test.h"

#include "device/command_builders.h"
#include "device/command_results.h"

#include <QThreadPool>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

namespace norvane {
namespace {

// The open descriptors (what each refers to) and the threads (their names) of this process.
std::multiset<std::string> openDescriptors()
{
    std::multiset<std::string> targets;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ignored;
        targets.insert(std::filesystem::read_symlink(entry.path(), ignored).string());
    }
    return targets;
}

std::multiset<std::string> runningThreads()
{
    std::multiset<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.insert(name);
    }
    return names;
}

// Qt's shared thread pool (it scales images while painting) is not the program's: its threads,
// and the descriptors they hold, are let go before anything is counted.
void emptyQtThreadPool()
{
    QThreadPool::globalInstance()->waitForDone();
    test::processEventsUntil([] { return runningThreads().count("Thread (pooled)") == 0; }, 2000);
}

std::string listed(const std::multiset<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) text += item + "; ";
    return text;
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
    emptyQtThreadPool();
    const std::multiset<std::string> descriptors = openDescriptors();
    const std::multiset<std::string> threads = runningThreads();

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
    emptyQtThreadPool();
    EXPECT_EQ(openDescriptors().size(), descriptors.size()) << "before: " << listed(descriptors) << "\nafter: " << listed(openDescriptors());
    EXPECT_EQ(runningThreads().size(), threads.size()) << "before: " << listed(threads) << "\nafter: " << listed(runningThreads());
}

}  // namespace
}  // namespace norvane

// Measures the time from plugging the simulated keyboard's cable in to the keyboard synchronised in
// the main window (tables read, key maps built, profile loaded, settings read), with 1 ms per USB
// transfer. The floor of the synchronisation is what the keyboard's protocol alone takes: the
// transfers (two per command: request and reply) and the 10 ms pause before each EndConfig. The
// target is that floor + 20 %, plus the 500 ms the window waits after opening the link before it
// synchronises.
#include "device/command_packet.h"
#include "models/key_index_maps.h"
#include "models/movantis_keyboard_device.h"
#include "platform/app_paths.h"
#include "shell/main_wnd.h"
#include "shell/simulation.h"
#include "ui/skin_resources.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace norvane;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 7;
constexpr auto kLatency = std::chrono::milliseconds(1);
constexpr double kConnectTimerMs = 500;
constexpr double kEndConfigPauseMs = 10;
constexpr auto kTimeLimit = std::chrono::seconds(10);

// The commands sent over the link so far, how many of them ended a configuration session, whether
// the settings were read among them, and when the first one went out.
struct CommandsSent {
    size_t count = 0;
    size_t endConfigs = 0;
    bool settingsRead = false;
    Clock::time_point first{};
};

CommandsSent commandsOver(const sim::SimulatedKeyboard& keyboard, sim::Link link)
{
    CommandsSent sent;
    for (const sim::TraceEntry& entry : keyboard.trace()) {
        if (entry.direction != sim::Direction::ToKeyboard || entry.link != link) continue;
        if (sent.count++ == 0) sent.first = entry.time;
        if (entry.bytes[3] == static_cast<uint8_t>(CommandCode::ReadSettingsBlock)) sent.settingsRead = true;
        if (entry.bytes[3] == static_cast<uint8_t>(CommandCode::EndConfig)) ++sent.endConfigs;
    }
    return sent;
}

void runEventsFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Medians over the runs, in milliseconds: the whole way from the plug, and its parts: until the
// arrival was handled (the item shows), the connect timer as it fired, and the synchronisation.
struct Figures {
    bool ok = false;
    double total = 0;
    double minimum = 0;
    double maximum = 0;
    double arrival = 0;
    double timer = 0;
    double synchronisation = 0;
    size_t commands = 0;
    size_t endConfigs = 0;
};

Figures measure(CMainWnd& window, const CMovantisKeyboardDevice& device, sim::SimulatedKeyboard& keyboard,
                std::chrono::milliseconds latency)
{
    keyboard.setLatency(latency);
    std::vector<double> totals, arrivals, timers, synchronisations;
    Figures figures;
    for (int run = 0; run < kRuns; ++run) {
        keyboard.clearTrace();
        const auto start = Clock::now();
        keyboard.plug(sim::Link::Wired);
        CommandsSent sent;
        Clock::time_point arrived{};
        // The synchronisation runs inside one timer handler of this thread; between events the
        // loop sleeps, so that it takes no processor time from the program's threads.
        while (Clock::now() - start < kTimeLimit) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (arrived == Clock::time_point{} && window.deviceList().selector().connectedItems().count == 1) arrived = Clock::now();
            if (device.KeyMaps().keyIndex[0] == kNoKeyPosition || device.ProfilePath().empty() ||
                window.activeDevice() != &device)
                continue;
            sent = commandsOver(keyboard, sim::Link::Wired);
            if (sent.settingsRead) break;
        }
        const auto synchronised = Clock::now();
        if (!sent.settingsRead) {
            std::fprintf(stderr, "run %d: the keyboard was not synchronised within %lld s\n", run + 1,
                         static_cast<long long>(kTimeLimit.count()));
            return figures;
        }
        figures.commands = sent.count;
        figures.endConfigs = sent.endConfigs;
        const Clock::time_point firstCommand = sent.first;
        totals.push_back(millisecondsBetween(start, synchronised));
        arrivals.push_back(millisecondsBetween(start, arrived));
        timers.push_back(millisecondsBetween(arrived, firstCommand));
        synchronisations.push_back(millisecondsBetween(firstCommand, synchronised));
        keyboard.unplug(sim::Link::Wired);
        runEventsFor(300);
    }
    figures.ok = true;
    figures.total = median(totals);
    figures.minimum = *std::min_element(totals.begin(), totals.end());
    figures.maximum = *std::max_element(totals.begin(), totals.end());
    figures.arrival = median(arrivals);
    figures.timer = median(timers);
    figures.synchronisation = median(synchronisations);
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / "norvane-sync-bench-XXXXXX").string();
    const std::string scratch = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(scratch + "/runtime");
    std::filesystem::permissions(scratch + "/runtime", std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (scratch + "/runtime").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);

    int result = 1;
    {
        QApplication application(argc, argv);
        application.setQuitOnLastWindowClosed(false);
        const std::string folder = programFolder().value_or("./");
        ui::SkinResources::instance().setFolder(QString::fromStdString(folder + "skin"));

        auto simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{false, false});
        sim::SimulatedKeyboard& keyboard = *simulation->keyboard();
        DeviceAccess access = KeyboardSimulation::deviceAccess(simulation);
        access.folders = DeviceFolders{scratch + "/data/", folder};
        CMainWnd window(LanguageSettings(folder + "DefaultData/Language.config", std::nullopt),
                        CMainWnd::Desktop{[] { return QRect(0, 0, 1366, 768); }, [] { return true; }, AudioCaptureLink::startDetached},
                        std::move(access));
        window.create();
        runEventsFor(500);
        // The runs plug a keyboard the window has met before: the device pages, which the first
        // arrival builds, are there.
        window.deviceList().createInitialModelPages();
        const std::vector<CMovantisUSBDevice*> keyboards = window.deviceList().devicesOfKind(DeviceKind::Keyboard);
        const auto* device = keyboards.empty() ? nullptr : dynamic_cast<const CMovantisKeyboardDevice*>(keyboards.front());
        if (device == nullptr) {
            std::fprintf(stderr, "the main window has no keyboard page (are the skins beside the benchmark?)\n");
            return 1;
        }

        const Figures withTransfers = measure(window, *device, keyboard, kLatency);
        const Figures withoutTransfers = measure(window, *device, keyboard, std::chrono::milliseconds(0));
        if (!withTransfers.ok || !withoutTransfers.ok) return 1;
        // Every command is two transfers: its request and its reply.
        const double transfers = 2.0 * static_cast<double>(withTransfers.commands) * static_cast<double>(kLatency.count());
        const double pauses = kEndConfigPauseMs * static_cast<double>(withTransfers.endConfigs);
        const double floor = transfers + pauses;
        const double target = kConnectTimerMs + 1.2 * floor;
        std::printf("plug to keyboard synchronised, 1 ms per transfer: median %.0f ms (min %.0f, max %.0f) over %d runs\n",
                    withTransfers.total, withTransfers.minimum, withTransfers.maximum, kRuns);
        std::printf("floor: %zu commands = %.0f ms of transfers + %zu EndConfig pause(s) = %.0f ms; target <= %.1f ms "
                    "(floor + 20 %% + %.0f ms connect timer): %s\n",
                    withTransfers.commands, transfers, withTransfers.endConfigs, floor, target, kConnectTimerMs,
                    withTransfers.total <= target ? "met" : "missed");
        std::printf("parts (medians): arrival handled %.1f ms, connect timer as it fired %.1f ms, synchronisation %.1f ms "
                    "(%.2f x its floor)\n",
                    withTransfers.arrival, withTransfers.timer, withTransfers.synchronisation, withTransfers.synchronisation / floor);
        std::printf("the same without transfer time: synchronisation %.1f ms (the program's own work)\n",
                    withoutTransfers.synchronisation);
        result = 0;
    }
    std::filesystem::remove_all(scratch);
    return result;
}

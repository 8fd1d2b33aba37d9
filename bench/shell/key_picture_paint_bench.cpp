// The processor time one frame of the keyboard picture costs, drawn offscreen from the shipped
// skins in the main window: the frame's key colours are handed to the page as the device's frame
// timer does, and the window repaints what changed. Per scenario it prints the processor time of
// the whole process and of the main thread per frame, and how many key buttons, pictures of a
// panel's keys and other controls were painted per frame, in the quickest round.
//   key_picture_paint_bench [--frames=N] [--rounds=R] [--dpi=D]   (default: 7 rounds of 100 frames, 96 dpi)
// Scenarios: every key changes colour (an animated mode), one key changes, nothing changes.
#include "controls/device_key_button_ui.h"
#include "controls/device_option_ui.h"
#include "controls/key_picture_layer.h"
#include "models/colour_frame.h"
#include "models/default_key_code_table.h"
#include "models/movantis_keyboard_device.h"
#include "shell/device_pages/device_model_pages.h"
#include "shell/device_pages/device_page_ui.h"
#include "sim/simulated_keyboard.h"
#include "ui/container.h"
#include "ui/control_widget.h"
#include "ui/language_manager.h"
#include "ui/skin_resources.h"
#include "ui/window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace norvane {
namespace {

double cpuSeconds(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Counts the paint events of the key buttons, of the pictures that draw a panel's keys together
// and of every other control of the window.
class PaintCounter : public QObject {
public:
    int keys = 0;
    int pictures = 0;
    int others = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto* widget = dynamic_cast<ui::ControlWidget*>(watched);
            if (widget != nullptr && dynamic_cast<CDeviceKeyButtonUI*>(widget->control()) != nullptr) {
                ++keys;
            } else if (dynamic_cast<KeyPictureLayer*>(watched) != nullptr) {
                ++pictures;
            } else {
                ++others;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

struct Scenario {
    const char* name;
    // The colour of the key number in frame `frame`, as a colour frame holds it.
    uint32_t (*colour)(size_t key, int frame);
};

uint32_t waveColour(size_t key, int frame)
{
    const auto phase = static_cast<uint8_t>((key * 7 + static_cast<size_t>(frame) * 13) % 256);
    return packFrameColour({phase, static_cast<uint8_t>(255 - phase), 0x40, 0xFF});
}

uint32_t stillColour(size_t, int)
{
    return packFrameColour({0x20, 0x40, 0xFF, 0xFF});
}

uint32_t oneKeyColour(size_t key, int frame)
{
    return key == 51 ? waveColour(key, frame) : stillColour(key, frame);
}

constexpr Scenario kScenarios[] = {
    {"every key changes", waveColour},
    {"one key changes", oneKeyColour},
    {"nothing changes", stillColour},
};

int run(int frames, int rounds, int dpi)
{
    if (!ui::SkinResources::instance().setFolder(QStringLiteral(NORVANE_SOURCE_DIR "/skin")).ok()) return 1;
    ui::LanguageManager::instance().load(QStringLiteral("lan_en.xml"));
    registerDevicePageClasses();
    QTemporaryDir userData;
    sim::SimulatedKeyboard keyboard;
    const DeviceFolders folders{userData.path().toStdString() + "/", NORVANE_RUNTIME_DIR "/"};

    ui::Window window;
    if (!window.create(QStringLiteral("XML_MAIN")).ok()) return 1;
    std::optional<DeviceModelPages> pages = createModelPages(window, 1, InterfaceSlot{}, keyboard, folders, nullptr);
    if (!pages) return 1;
    window.findControl(QStringLiteral("No_device_Link"))->setVisible(false);
    pages->selectorItem->setVisible(true);
    window.find<ui::TabLayout>(QStringLiteral("device_switch"))->selectItem(pages->devicePage);
    window.resize(QSize(1000, 640));
    window.setDpi(dpi);
    window.show();
    settle();
    auto& device = static_cast<CMovantisKeyboardDevice&>(*pages->device);

    PaintCounter counter;
    window.root()->forEach([&counter](ui::Control& control) {
        if (control.widget() != nullptr) control.widget()->installEventFilter(&counter);
    });
    for (QWidget* widget : window.widget()->findChildren<QWidget*>()) {
        if (dynamic_cast<KeyPictureLayer*>(widget) != nullptr) widget->installEventFilter(&counter);
    }

    std::printf("key picture, the quickest of %d rounds of %d frames at %d dpi (offscreen)\n", rounds, frames, dpi);
    for (const Scenario& scenario : kScenarios) {
        // The first frame brings every key to the scenario's colours.
        for (size_t key = 0; key < keyNumberCount; ++key) device.SetKeyColour(key, scenario.colour(key, 0));
        device.RenderFrame();
        settle();
        // The quickest of several rounds: the other programs of a busy machine only ever add.
        double process = 0;
        double thread = 0;
        for (int round = 0; round < rounds; ++round) {
            counter.keys = counter.pictures = counter.others = 0;
            const double processBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            const double threadBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            for (int frame = 1; frame <= frames; ++frame) {
                const int step = round * frames + frame;
                for (size_t key = 0; key < keyNumberCount; ++key) device.SetKeyColour(key, scenario.colour(key, step));
                device.RenderFrame();
                QCoreApplication::processEvents();
            }
            const double roundProcess = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
            if (round == 0 || roundProcess < process) {
                process = roundProcess;
                thread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
            }
        }
        std::printf("%-18s %8.1f us/frame (main thread %8.1f), %6.1f keys, %4.1f key pictures and %5.1f other controls "
                    "painted per frame\n",
                    scenario.name, process / frames * 1e6, thread / frames * 1e6, static_cast<double>(counter.keys) / frames,
                    static_cast<double>(counter.pictures) / frames, static_cast<double>(counter.others) / frames);
    }
    removeModelPages(window, *pages);
    return 0;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    int frames = 100;
    int rounds = 7;
    int dpi = 96;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--frames=", 0) == 0) frames = std::max(1, std::atoi(argument.c_str() + 9));
        else if (argument.rfind("--rounds=", 0) == 0) rounds = std::max(1, std::atoi(argument.c_str() + 9));
        else if (argument.rfind("--dpi=", 0) == 0) dpi = std::max(48, std::atoi(argument.c_str() + 6));
    }
    return norvane::run(frames, rounds, dpi);
}

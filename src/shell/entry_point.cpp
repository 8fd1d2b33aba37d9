#include "shell/entry_point.h"

#include "platform/app_paths.h"
#include "platform/debug_log.h"
#include "platform/named_mutex.h"
#include "platform/registered_messages.h"
#include "platform/window_messenger.h"
#include "shell/file_error.h"
#include "shell/interface_fonts.h"
#include "shell/main_wnd.h"
#include "shell/private_fonts.h"
#include "shell/program_instance.h"
#include "shell/shell_messages.h"
#include "shell/simulation.h"
#include "shell/simulation_option.h"
#include "sim/simulated_keyboard.h"
#include "shell/termination_signals.h"
#include "ui/message_loop.h"
#include "ui/skin_resources.h"

#include <QApplication>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace norvane {
namespace {

constexpr int kExitUsage = 2;
// The name of the program's desktop entry, by which the desktop matches its windows to the entry's
// name and icon.
constexpr const char* kDesktopEntryName = "norvane-rt-c350";
constexpr std::string_view kStartInTrayOption = "--minimized";

// The hardware, or the simulated keyboard with the links the command line chose plugged in.
DeviceAccess deviceAccessFor(const std::optional<SimulatedLinks>& simulation)
{
    if (!simulation) return hardwareDeviceAccess();
    debugLogf("simulated keyboard: cable %s, receiver %s", simulation->cable ? "in" : "out",
              simulation->receiver ? "in" : "out");
    auto keyboard = std::make_shared<KeyboardSimulation>(*simulation);
    // Nothing in the program reads the reports that crossed the links: keeping them would only
    // cost memory and time while lighting frames stream.
    keyboard->keyboard()->setTraceCapacity(0);
    return KeyboardSimulation::deviceAccess(std::move(keyboard));
}

}  // namespace

int runProgram(int argc, char** argv)
{
    // fontconfig reads its configuration and the font caches of the desktop on first use, a good
    // part of the start; a thread does it while the window is being built, before the fonts load.
    std::jthread fontconfigLoader([] { FcInit(); });
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryName));
    // Qt has taken its own arguments out of argv by now.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::optional<SimulatedLinks> simulation;
    std::string optionError;
    if (!parseSimulateOption(arguments, simulation, optionError)) {
        std::fprintf(stderr, "norvane-rt-c350: %s\n", optionError.c_str());
        return kExitUsage;
    }
    // The window hides to the tray and message boxes come and go; only "exit" ends the program.
    application.setQuitOnLastWindowClosed(false);

    const std::string folder = programFolder().value_or("./");
    const uint32_t instanceMessage = registerWindowMessage(kInstanceMessageName);
    debugLogf("软件标示：%d", static_cast<int>(instanceMessage));
    if (instanceMessage < kFirstRegisteredMessage || instanceMessage > kLastRegisteredMessage) return 0;

    const NamedMutex instanceMutex(kInstanceMutexName);
    if (instanceMutex.state() == NamedMutex::State::HeldElsewhere) {
        broadcastMessage(WindowMessage{instanceMessage, 0, 1, {}});
        return 0;
    }
    if (instanceMutex.state() == NamedMutex::State::Failed) {
        debugLog("single instance: the mutex cannot be taken; running without the single-instance rule");
    }

    // A broken index is reported here; the windows then name the skin they miss themselves.
    reportSkinError(ui::SkinResources::instance().setFolder(QString::fromStdString(folder + "skin")));
    registerShellMessages();

    auto window = std::make_unique<CMainWnd>(LanguageSettings::forProgram(), CMainWnd::Desktop{}, deviceAccessFor(simulation));
    if (std::find(arguments.begin(), arguments.end(), kStartInTrayOption) != arguments.end()) window->startInTray();
    const ui::SkinResult result = window->create();
    fontconfigLoader.join();
    if (!result.ok()) {
        // An empty frameless window could be neither used nor closed.
        reportSkinError(result);
        return 1;
    }
    window->centre();
    // The window is built but neither prepared nor drawn: its fonts are in time.
    PrivateFonts fonts(folder + "Font/", PrivateFonts::Loading::Deferred);
    if (const QStringList families = fonts.familiesOf(kInterfaceFontFile); !families.isEmpty()) setInterfaceFontFallback(families.front());
    loadDeferredFontsWhenNeeded(fonts, *window);
    {
        // The session ending, or Ctrl+C in a terminal, ends the program as its "exit" command does.
        const TerminationSignals termination([&window] { window->exitProgram(); });
        ui::runMessageLoop();
    }
    window.reset();
    return 0;
}

}  // namespace norvane

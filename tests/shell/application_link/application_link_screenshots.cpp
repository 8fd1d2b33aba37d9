// Saves pictures of the profile area's application link at 96 and 144 dpi into the folder given as
// the only argument: the main window over the simulated keyboard with the link menu open over three
// applications that have windows on a private X server, and the question for a typed name.
// scripts/screenshots.sh runs it.
#include "../../input_hooks/private_x_server.h"
#include "../picture_file.h"
#include "../shell_test_support.h"
#include "models/movantis_keyboard_device.h"
#include "platform/app_paths.h"
#include "profiles/page/device_profile_ui.h"
#include "shell/application_name_wnd.h"
#include "shell/device_pages/device_page_ui.h"
#include "shell/file_error.h"
#include "shell/interface_fonts.h"
#include "shell/language_settings.h"
#include "shell/main_wnd.h"
#include "shell/private_fonts.h"
#include "shell/simulation.h"
#include "ui/button.h"
#include "ui/popup_menu.h"
#include "ui/skin_resources.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace norvane {
namespace {

using test::processEventsUntil;
using test::savePicture;

// The predicate never holds, so this lets events, timers and repaints run for the full ms before
// returning.
void runEventsFor(int ms)
{
    processEventsUntil([] { return false; }, ms);
}

// Three applications with windows: the test window program under the names of real ones.
std::vector<std::unique_ptr<QProcess>> startApplications(const QString& folder)
{
    std::vector<std::unique_ptr<QProcess>> applications;
    // The same test window program is copied under each name, so the link menu lists it by that
    // program name; both arguments are the name, giving the WM_CLASS instance and class.
    for (const char* name : {"steam", "firefox", "blender"}) {
        const QString program = folder + u'/' + QLatin1String(name);
        std::filesystem::copy_file(NORVANE_TEST_APPLICATION_ALPHA, program.toStdString());
        auto& application = applications.emplace_back(std::make_unique<QProcess>());
        application->start(program, {QLatin1String(name), QLatin1String(name)});
        application->waitForStarted(5000);
        // The program prints its line once its window is mapped, so all three windows exist before
        // any picture is taken.
        processEventsUntil([&] { return application->canReadLine(); }, 10000);
    }
    return applications;
}

bool shootAt(int dpi, const std::string& programFolder, const QString& folder)
{
    // 144 dpi is paired with a 1920 x 1080 monitor and 96 dpi with 1366 x 768; the Desktop lambda
    // below returns this rectangle.
    const QRect monitor = dpi == 144 ? QRect(0, 0, 1920, 1080) : QRect(0, 0, 1366, 768);
    // A fresh data folder for each run keeps the profile added at 96 dpi out of the 144 dpi
    // pictures; the folder is removed when shootAt returns.
    QTemporaryDir data;
    ::setenv("XDG_DATA_HOME", data.path().toLocal8Bit().constData(), 1);
    auto simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{true, false});
    CMainWnd window(LanguageSettings(programFolder + "DefaultData/Language.config", std::nullopt),
                    CMainWnd::Desktop{[monitor] { return monitor; }, [] { return true; }, test::captureProgramStandIn()},
                    KeyboardSimulation::deviceAccess(simulation));
    if (const ui::SkinResult result = window.create(); !result.ok()) {
        reportSkinError(result);
        return false;
    }
    // This yields null until the active device is the simulated keyboard, so the wait checks for
    // null before reading its profile path.
    const auto keyboard = [&] { return dynamic_cast<CMovantisKeyboardDevice*>(window.activeDevice()); };
    if (!processEventsUntil([&] { return keyboard() != nullptr && !keyboard()->ProfilePath().empty(); }, 10000)) {
        std::printf("the simulated keyboard did not connect\n");
        return false;
    }
    window.applyLanguage(0);
    window.applyDisplayScale();
    CDevicePageUI* page = window.deviceList().pageOf(keyboard());
    CDeviceProfileUI& profiles = *page->profileControl();
    // A second profile at index 1, after the default one, is selected, renamed and linked to steam
    // so that the menu shows a current link.
    profiles.addProfile();
    profiles.selectProfile(1, false);
    profiles.renameProfile(QStringLiteral("Games"));
    profiles.linkApplication(QStringLiteral("steam"));
    runEventsFor(300);

    const QString suffix = QStringLiteral("-%1dpi").arg(dpi);
    page->find<ui::Button>(QStringLiteral("profile_link_btn"))->activate();
    // menu() is null when pressing the button did not open the menu.
    ui::PopupMenu* menu = window.applicationLinks().menu();
    if (menu == nullptr) {
        std::printf("the link menu did not open\n");
        return false;
    }
    runEventsFor(300);
    // The menu is its own widget, so the window's grab lacks it; it is painted in at its offset
    // from the window.
    QPixmap withMenu = window.widget()->grab();
    {
        QPainter painter(&withMenu);
        painter.drawPixmap(menu->menu()->pos() - window.widget()->pos(), menu->menu()->grab());
    }
    bool saved = savePicture(withMenu, folder, QStringLiteral("profile-link-menu") + suffix);
    // The menu is closed before the question opens so that it stays out of the second picture.
    menu->close();
    runEventsFor(50);

    CApplicationNameWnd question;
    if (!question.prepare(&window, window.displayDpi(), QStringLiteral("blender")).ok()) return false;
    question.show();
    question.centre();
    runEventsFor(300);
    QPixmap withQuestion = window.widget()->grab();
    {
        QPainter painter(&withQuestion);
        // A translucent black layer darkens the window before the question is drawn over it.
        painter.fillRect(withQuestion.rect(), QColor(0, 0, 0, 110));
        painter.drawPixmap(question.widget()->pos() - window.widget()->pos(), question.widget()->grab());
    }
    // The call comes before `&& saved`, so the second picture is still saved when the first one
    // failed.
    saved = savePicture(withQuestion, folder, QStringLiteral("profile-link-name") + suffix) && saved;
    question.close();
    return saved;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv)
{
    // Exits with 2 on bad usage and with 1 when Xvfb cannot start or any picture is not saved.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    // The applications' windows live on a private X server; the program draws offscreen.
    norvane::test::PrivateXServer server;
    if (!server.start()) {
        std::fprintf(stderr, "no Xvfb server could be started\n");
        return 1;
    }
    ::setenv("DISPLAY", server.display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("XDG_SESSION_TYPE");
    QApplication application(argc, argv);
    // Closing the question window must not end the application.
    application.setQuitOnLastWindowClosed(false);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    QTemporaryDir programs;
    const std::vector<std::unique_ptr<QProcess>> applications = norvane::startApplications(programs.path());

    // The paths below are appended directly, so the fallback "./" keeps the trailing slash they
    // need.
    const std::string programFolder = norvane::programFolder().value_or("./");
    const norvane::PrivateFonts fonts(programFolder + "Font/");
    // The interface font fallback is set only when the font file yields at least one family.
    if (const QStringList families = fonts.familiesOf(norvane::kInterfaceFontFile); !families.isEmpty()) {
        norvane::setInterfaceFontFallback(families.front());
    }
    norvane::reportSkinError(norvane::ui::SkinResources::instance().setFolder(QString::fromStdString(programFolder + "skin")));
    bool saved = true;
    // Both dpi runs always happen; saved becomes false once any run fails.
    for (const int dpi : {96, 144}) saved = norvane::shootAt(dpi, programFolder, folder) && saved;
    for (const std::unique_ptr<QProcess>& running : applications) {
        // Each test window program ends when its standard input closes.
        running->closeWriteChannel();
        running->waitForFinished(5000);
    }
    return saved ? 0 : 1;
}

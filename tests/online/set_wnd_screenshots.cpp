// Saves pictures of the settings window while a local update service offers an update for the
// keyboard and the software's download is half way, then once that download is done, at 96 and
// 144 dpi (and in Chinese at 96), and when no update service answers, built offscreen from the skins beside this executable, into the
// folder given as the only argument.
// scripts/screenshots.sh runs it.
#include "online/set_wnd.h"
#include "platform/app_paths.h"
#include "shell/file_error.h"
#include "shell/interface_fonts.h"
#include "shell/private_fonts.h"
#include "ui/language_manager.h"
#include "ui/screenshot.h"
#include "ui/skin_resources.h"
#include "qt_event_wait.h"
#include "screenshot_language.h"
#include "window_picture.h"
#include "update_service_fixture.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace norvane {
namespace {

using screenshots::saveWindowPicture;

// A copy of the keyboard row with a different chip model and names, so its app key differs and the
// service answers it on its own. Its version 0x0210 is read in the keyboard's hexadecimal format
// and equals the "0210" it is answered with in shoot(), so this is the row that shows up to date.
UpdateRow mouseRow()
{
    UpdateRow row = test::keyboardRow();
    row.chipModel = "RP72Q31B";
    row.shortName = "MS";
    row.displayName = "MS";
    row.currentVersion = 0x0210;
    return row;
}

// The settings window over the rows, its session asking the service at the address.
std::unique_ptr<CSetWnd> openWindow(int dpi, const QString& languageFile, const std::vector<UpdateRow>& rows,
                                    const test::ScratchFolder& files, const std::string& serviceAddress)
{
    // A failed language load is only reported. The window is still built, so a missing text shows
    // as its key instead of ending the shots.
    reportSkinError(ui::LanguageManager::instance().load(languageFile));
    SetWndLinks links;
    links.applyFonts = [](ui::Window& window) { applyInterfaceFonts(window); };
    // A fixed answer of listening on 6743, so every picture shows the server row switched on
    // without a real server.
    links.serverState = [] { return SetWndServerState{true, 6743, SetWndServerState::Status::Listening}; };
    ui::Window::setGlobalDpi(dpi);
    // Index 0 of the language list is used only for lan_en.xml; any other file selects the second
    // entry.
    auto window = std::make_unique<CSetWnd>(
        rows, test::sessionConfig(files, serviceAddress),
        SetWndLanguages{{QStringLiteral("language_english_text"), QStringLiteral("language_chinese_text")},
                        languageFile == u"lan_en.xml" ? 0 : 1},
        links);
    // On a skin failure the error is reported and nullptr is returned, which both callers count as
    // a failed shot.
    const ui::SkinResult result = window->create(nullptr, dpi);
    if (!result.ok()) {
        reportSkinError(result);
        return nullptr;
    }
    window->show();
    return window;
}

// The window without an update service (none configured).
bool shootWithoutService(int dpi, const QString& languageFile, const QString& folder, const QString& name)
{
    test::ScratchFolder files;
    // An empty service address gives a session with no update service to ask, which ends in
    // kUpdateStateNoService.
    const std::unique_ptr<CSetWnd> window = openWindow(dpi, languageFile, {test::keyboardRow(), test::softwareRow()}, files, "");
    if (!window || !test::processEventsUntil([&] { return window->session().windowState() == kUpdateStateNoService; })) return false;
    // The condition never holds, so this just pumps events for 200 ms to let the window finish
    // drawing. Its false result is ignored.
    test::processEventsUntil([] { return false; }, 200);
    return saveWindowPicture(*window, folder, name);
}

bool shoot(int dpi, const QString& languageFile, const QString& folder, const QString& name)
{
    const UpdateRow software = test::softwareRow();
    test::UpdateService service;
    // serveFile's hold flag covers every file and the last call sets it, so both files would send
    // half and then wait. Only the software's file is downloaded here.
    service.serveFile("kb_0103.bin", std::string(4096, 'k'));
    service.serveFile("norvane-rt-c350_1.1.0.run", std::string(64 * 1024, 's'), true);
    // Version 0103 is above the keyboard's 0x0102 and a path is given, so the keyboard is offered
    // an update.
    service.answer(test::keyboardRow(), R"({"name":"KB","version":"0103","path":")" + service.fileAddress("kb_0103.bin") + "\"}");
    service.answer(mouseRow(), R"({"name":"MS","version":"0210"})");
    // "11" is above the software row's 10 and a path is given, so the software is offered too.
    service.answer(software, R"({"name":"AP","version":"11","version_name":"V1.1.0","path":")" +
                                 service.fileAddress("norvane-rt-c350_1.1.0.run") + "\"}");

    test::ScratchFolder files;
    const std::unique_ptr<CSetWnd> opened = openWindow(dpi, languageFile, {test::keyboardRow(), mouseRow(), software}, files,
                                                       service.server.address());
    if (!opened) return false;
    CSetWnd& window = *opened;
    UpdateSession& session = window.session();
    // The software is chosen for download; the keyboard's update stays offered.
    if (!test::processEventsUntil([&] { return session.windowState() == kUpdateStateAvailable; })) return false;
    // Row 0 is the keyboard. Unselecting it before confirming leaves the software (row 2) as the
    // only download, since the mouse row is up to date.
    session.setSelected(0, false);
    session.confirmSelection();
    // The software file is 64 KiB and the service sends 32 KiB before holding, so progress stops
    // at 50 until release(). Waiting for at least 50 catches the window in that state.
    if (!test::processEventsUntil([&] {
            const UpdateItem item = session.item(2);
            return item.status == kUpdateStatusDownloading && item.progress >= 50;
        })) {
        return false;
    }
    test::processEventsUntil([] { return false; }, 200);

    // The result is kept so that the second picture is still taken if this one fails.
    bool saved = saveWindowPicture(window, folder, name);

    // The download done, its install button waits for the user.
    service.server.release();
    // Both must hold: the item has finished, and the window is back to offering updates because
    // the keyboard's offer remains.
    if (!test::processEventsUntil([&] {
            return session.item(2).status == kUpdateStatusDownloaded && session.windowState() == kUpdateStateAvailable;
        })) {
        return false;
    }
    test::processEventsUntil([] { return false; }, 200);
    // The save comes before && so the second picture is taken whatever the first result was.
    return saveWindowPicture(window, folder, name + QStringLiteral("-downloaded")) && saved;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv)
{
    // Any other number of arguments prints the usage and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    // A relative folder is made absolute against the current directory; mkpath then creates any
    // missing levels.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);

    // The fallback "./" ends in a slash, like every path appended to it below.
    const std::string programFolder = norvane::programFolder().value_or("./");
    const norvane::PrivateFonts fonts(programFolder + "Font/");
    // The first family found in the interface font file becomes the fallback. If none is found,
    // the default font stays.
    if (const QStringList families = fonts.familiesOf(norvane::kInterfaceFontFile); !families.isEmpty()) {
        norvane::setInterfaceFontFallback(families.front());
    }
    // A skin folder error is only reported. A window that then fails to build makes its shot fail
    // instead.
    norvane::reportSkinError(norvane::ui::SkinResources::instance().setFolder(QString::fromStdString(programFolder + "skin")));
    const norvane::screenshots::Language language = norvane::screenshots::language();
    // Each later shot is written before "&& saved", so an earlier failure never skips the rest.
    // The exit code is 1 if any shot failed.
    bool saved = norvane::shoot(96, language.file, folder, QStringLiteral("settings-window-96dpi"));
    saved = norvane::shoot(144, language.file, folder, QStringLiteral("settings-window-144dpi")) && saved;
    saved = norvane::shootWithoutService(96, language.file, folder, QStringLiteral("settings-window-no-service-96dpi")) && saved;
    // The extra Chinese shot at 96 dpi is taken only when the chosen language is English.
    if (language.english()) {
        saved = norvane::shoot(96, QStringLiteral("lan_cn.xml"), folder, QStringLiteral("settings-window-cn-96dpi")) && saved;
    }
    return saved ? 0 : 1;
}

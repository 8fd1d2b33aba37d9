// Saves pictures of the main window, the skin window, the tray menu, a message box (also with a
// button focused from the keyboard), the About window and the macro page at 96 and 144 dpi, built
// offscreen from the skins beside this executable, into the folder given as the only argument. scripts/screenshots.sh runs it.
#include "macro_page_screenshots.h"
#include "picture_file.h"
#include "screenshot_language.h"
#include "window_picture.h"
#include "platform/app_paths.h"
#include "shell/about_wnd.h"
#include "shell/file_error.h"
#include "shell/interface_fonts.h"
#include "shell/language_settings.h"
#include "shell/main_wnd.h"
#include "shell/msg_wnd.h"
#include "shell/private_fonts.h"
#include "shell/skin_frame.h"
#include "ui/button.h"
#include "ui/popup_menu.h"
#include "ui/screenshot.h"
#include "ui/skin_resources.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace norvane {
namespace {

void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

using screenshots::saveWindowPicture;

// The tray icon's menu as it opens, and with the pointer over its first entry.
bool saveTrayMenu(CMainWnd& main, const QString& folder, const QString& suffix)
{
    ui::PopupMenu* menu = ui::PopupMenu::show(&main, QStringLiteral("menu.xml"), QPoint(400, 300));
    if (menu == nullptr) return false;
    settle();
    bool saved = test::savePicture(menu->menu()->grab(), folder, QStringLiteral("tray-menu") + suffix);
    menu->menu()->setActiveAction(menu->menu()->actions().value(0));
    settle();
    saved = test::savePicture(menu->menu()->grab(), folder, QStringLiteral("tray-menu-hover") + suffix) && saved;
    menu->close();
    settle();
    return saved;
}

// A window after Tab has moved the focus from the window to its second button.
bool saveKeyboardFocus(ui::Window& window, const QString& folder, const QString& name)
{
    window.widget()->activateWindow();
    window.widget()->setFocus(Qt::OtherFocusReason);
    for (int presses = 0; presses < 2; ++presses) {
        QWidget* focused = QApplication::focusWidget();
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focused != nullptr ? focused : window.widget(), &tab);
    }
    settle();
    return saveWindowPicture(window, folder, name);
}

// The skin window on both of its pages, and the main window with one of the offered backgrounds.
bool saveSkinWindow(CMainWnd& main, const QString& folder, const QString& suffix)
{
    main.skinChoice().openFrame();
    CSkinFrame* frame = main.skinChoice().frame();
    if (frame == nullptr) return false;
    settle();
    bool saved = saveWindowPicture(*frame, folder, QStringLiteral("skin-window-images") + suffix);
    frame->find<ui::Button>(QStringLiteral("skin_color"))->activate();
    settle();
    saved = saveWindowPicture(*frame, folder, QStringLiteral("skin-window-colours") + suffix) && saved;
    frame->find<ui::Button>(QStringLiteral("skin_image"))->activate();
    std::vector<ui::Button*> thumbnails;
    frame->root()->forEach([&thumbnails](ui::Control& control) {
        if (control.name() == u"skin_image_btn") thumbnails.push_back(dynamic_cast<ui::Button*>(&control));
    });
    if (thumbnails.size() < 2 || thumbnails[1] == nullptr) return false;
    thumbnails[1]->activate();
    main.skinChoice().closeFrame();
    settle();
    saved = saveWindowPicture(main, folder, QStringLiteral("main-window-background") + suffix) && saved;
    main.skinChoice().openFrame();
    if (main.skinChoice().frame() != nullptr) main.skinChoice().frame()->find<ui::Button>(QStringLiteral("skin_reset"))->activate();
    main.skinChoice().closeFrame();
    settle();
    return saved;
}

bool shootAt(int dpi, const std::string& programFolder, const QString& folder)
{
    // The monitor size that gives the dpi; no settings are stored by these windows.
    const QRect monitor = dpi == 144 ? QRect(0, 0, 1920, 1080) : QRect(0, 0, 1366, 768);
    // The background chosen below is stored in a folder of its own, not in the user's.
    QTemporaryDir userData;
    DeviceAccess access = hardwareDeviceAccess();
    access.folders.userData = userData.path().toStdString() + "/";
    CMainWnd main(LanguageSettings(programFolder + "DefaultData/Language.config", std::nullopt),
                  CMainWnd::Desktop{[monitor] { return monitor; }, [] { return true; }, AudioCaptureLink::startDetached},
                  std::move(access));
    const ui::SkinResult result = main.create();
    if (!result.ok()) {
        reportSkinError(result);
        return false;
    }
    settle();
    // After the window's own start, which applies the stored language.
    main.applyLanguage(screenshots::language().index);
    main.applyDisplayScale();
    settle();
    const QString suffix = QStringLiteral("-%1dpi").arg(dpi);
    bool saved = saveWindowPicture(main, folder, QStringLiteral("main-window") + suffix);

    saved = saveSkinWindow(main, folder, suffix) && saved;
    saved = saveTrayMenu(main, folder, suffix) && saved;

    CMsgWnd box;
    if (box.prepare(&main, QString(), QStringLiteral("message_text_29"), main.displayDpi(), true, CMsgWnd::kQuestion).ok()) {
        box.show();
        box.centre();
        settle();
        saved = saveWindowPicture(box, folder, QStringLiteral("message-box") + suffix) && saved;
        saved = saveKeyboardFocus(box, folder, QStringLiteral("message-box-keyboard-focus") + suffix) && saved;
        box.close();
    } else {
        saved = false;
    }

    CAboutWnd about(QStringLiteral("V0102"));
    if (about.create(&main).ok()) {
        about.show();
        about.centre();
        settle();
        saved = saveWindowPicture(about, folder, QStringLiteral("about-window") + suffix) && saved;
        about.close();
    } else {
        saved = false;
    }
    return saved;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);

    const std::string programFolder = norvane::programFolder().value_or("./");
    const norvane::PrivateFonts fonts(programFolder + "Font/");
    if (const QStringList families = fonts.familiesOf(norvane::kInterfaceFontFile); !families.isEmpty()) {
        norvane::setInterfaceFontFallback(families.front());
    }
    norvane::reportSkinError(norvane::ui::SkinResources::instance().setFolder(QString::fromStdString(programFolder + "skin")));
    bool saved = true;
    for (const int dpi : {96, 144}) {
        saved = norvane::shootAt(dpi, programFolder, folder) && saved;
        saved = norvane::shootMacroPage(dpi, programFolder, folder) && saved;
    }
    return saved ? 0 : 1;
}

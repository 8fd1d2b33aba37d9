#pragma once

// What the picture programs of the device pages share: letting the windows settle, the interface
// face, the language to draw in, the skins, showing a model's page in the main window's skin, and
// saving a picture.
#include "screenshot_language.h"
#include "window_picture.h"
#include "shell/device_pages/device_model_pages.h"
#include "shell/device_pages/device_page_ui.h"
#include "controls/device_option_ui.h"
#include "controls/mp_device_power_ui.h"
#include "ui/container.h"
#include "ui/language_manager.h"
#include "ui/screenshot.h"
#include "ui/skin_resources.h"
#include "sim/simulated_keyboard.h"
#include "ui/window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace norvane::screenshots {

inline void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The interface face, or the stand-in staged under its file name.
inline void loadInterfaceFont()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(NORVANE_RUNTIME_DIR "/Font/Golos-Text_DemiBold.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty() && !families.contains(QStringLiteral("Golos Text DemiBold"))) {
        QFont::insertSubstitution(QStringLiteral("Golos Text DemiBold"), families.first());
    }
}

// The model's page shown as the window shows a connected, selected device (with its power area),
// at the dpi.
inline void showModelPage(ui::Window& window, DeviceModelPages& pages, int dpi)
{
    window.findControl(QStringLiteral("No_device_Link"))->setVisible(false);
    pages.selectorItem->setVisible(true);
    pages.selectorItem->setSelected(true, false);
    window.find<ui::TabLayout>(QStringLiteral("device_switch"))->selectItem(pages.devicePage);
    window.find<ui::TabLayout>(QStringLiteral("device_power_switch"))->selectItem(pages.powerPage);
    window.resize(QSize(1000, 640));
    window.setDpi(dpi);
    window.show();
    window.centre();
    settle();
}

// Saves "<folder>/<name>-<dpi>dpi.png" and says so.
inline bool savePicture(const ui::Window& window, const QString& folder, const QString& name, int dpi)
{
    settle();
    return saveWindowPicture(window, folder, QStringLiteral("%1-%2dpi").arg(name).arg(dpi));
}

// What every device page picture program does before drawing: reads the skins of the source
// tree and the language chosen for the pictures, loads the interface face and registers the page
// classes. False when the skins cannot be read.
inline bool preparePagePictures()
{
    if (!ui::SkinResources::instance().setFolder(QStringLiteral(NORVANE_SOURCE_DIR "/skin")).ok()) return false;
    ui::LanguageManager::instance().load(language().file);
    loadInterfaceFont();
    registerDevicePageClasses();
    return true;
}

// Draws one dpi's pictures into the folder against the simulated keyboard; false when one failed.
using PageShooter = std::function<bool(int dpi, const QString& folder, HidBackend& backend, const DeviceFolders& folders)>;

// The whole of a device page picture program: `program <folder for the pictures>` draws the
// pictures at 96 and at 144 dpi offscreen, the user's data in a folder of its own. 0 when every
// picture was saved.
inline int runPagePictures(int argc, char** argv, const PageShooter& shoot)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder for the pictures>\n", argv[0]);
        return 2;
    }
    if (!preparePagePictures()) return 1;
    QTemporaryDir userData;
    sim::SimulatedKeyboard keyboard;
    const DeviceFolders folders{userData.path().toStdString() + "/", NORVANE_RUNTIME_DIR "/"};
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool saved = true;
    for (int dpi : {96, 144}) saved = shoot(dpi, folder, keyboard, folders) && saved;
    return saved ? 0 : 1;
}

}  // namespace norvane::screenshots

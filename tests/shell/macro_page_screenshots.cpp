// The pictures of the macro page that shell_screenshots saves: the main window over the simulated
// keyboard showing the page without macros, a macro recorded through the hook messages, and the
// same with the action menu open on a row.
#include "macro_page_screenshots.h"
#include "picture_file.h"
#include "screenshot_language.h"

#include "editors/hook_messages.h"
#include "editors/macro_page/macro_control_ui.h"
#include "editors/macro_store.h"
#include "models/movantis_keyboard_device.h"
#include "platform/registered_messages.h"
#include "profiles/page/device_profile_ui.h"
#include "shell/device_pages/device_page_ui.h"
#include "shell/file_error.h"
#include "shell/language_settings.h"
#include "shell/main_wnd.h"
#include "shell/msg_wnd.h"
#include "shell/simulation.h"
#include "ui/button.h"
#include "ui/list.h"
#include "ui/popup_menu.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace norvane {
namespace {

using test::savePicture;

// Spins the event loop for the full time whatever happens, so timers, paints and hook message
// handling that fall due in that span get to run. Each pass waits at most 10 ms for events.
void runEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The condition is checked before each pass, so one that already holds returns true at once. After
// more than 10000 ms it returns false, so a device that never connects cannot hang the run.
bool runEventsUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// What the hooks send while the user presses Ctrl+R, waits, clicks the left button and then
// presses the right one: the recorders' own path.
void recordThroughTheHooks(CMainWnd& window)
{
    // Each key goes to the main window on the keyboard-macro hook message. wParam is the key
    // message type, lParam the address of a record whose only set field is the scan code.
    const auto sendKey = [&](uint32_t message, uint32_t scanCode) {
        KeyboardHookRecord record;
        record.scanCode = scanCode;
        ui::Window::sendTo(window.id(), static_cast<int>(registeredMessageId("WM_HOOK_KEY_KBMACRO_MSG")), message,
                           reinterpret_cast<intptr_t>(&record));
    };
    // Mouse buttons go on the mouse-macro hook message with a default record, so the message type
    // alone says which button and which direction.
    const auto sendButton = [&](uint32_t message) {
        MouseHookRecord record;
        ui::Window::sendTo(window.id(), static_cast<int>(registeredMessageId("WM_HOOK_KEY_MSMACRO_MSG")), message,
                           reinterpret_cast<intptr_t>(&record));
    };
    constexpr uint32_t kCtrl = 0x1D;
    constexpr uint32_t kR = 0x13;
    constexpr uint32_t kSpace = 0x39;
    // The runEventsFor gaps (60, 90, 30, 250 ms and so on) are real elapsed time between the
    // messages, so any delay the recorder takes from the clock follows these spacings.
    sendKey(WM_KEYDOWN, kCtrl);
    runEventsFor(60);
    sendKey(WM_KEYDOWN, kR);
    runEventsFor(90);
    sendKey(WM_KEYUP, kR);
    runEventsFor(30);
    sendKey(WM_KEYUP, kCtrl);
    runEventsFor(250);
    sendButton(WM_LBUTTONDOWN);
    runEventsFor(80);
    sendButton(WM_LBUTTONUP);
    runEventsFor(400);
    sendKey(WM_KEYDOWN, kSpace);
    runEventsFor(120);
    sendKey(WM_KEYUP, kSpace);
    runEventsFor(60);
    sendButton(WM_RBUTTONDOWN);
    runEventsFor(110);
    sendButton(WM_RBUTTONUP);
}

}  // namespace

bool shootMacroPage(int dpi, const std::string& programFolder, const QString& folder)
{
    // A dpi of 144 gets a 1920x1080 monitor and any other dpi a 1366x768 one. The Desktop lambda
    // below hands this rectangle to the window.
    const QRect monitor = dpi == 144 ? QRect(0, 0, 1920, 1080) : QRect(0, 0, 1366, 768);
    // Each picture starts without macros.
    QTemporaryDir data;
    ::setenv("XDG_DATA_HOME", data.path().toLocal8Bit().constData(), 1);
    auto simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{true, false});
    CMainWnd window(LanguageSettings(programFolder + "DefaultData/Language.config", std::nullopt),
                    CMainWnd::Desktop{[monitor] { return monitor; }, [] { return true; }, AudioCaptureLink::startDetached},
                    KeyboardSimulation::deviceAccess(simulation));
    // A skin that fails to load is reported, and the run returns false before any event runs.
    if (const ui::SkinResult result = window.create(); !result.ok()) {
        reportSkinError(result);
        return false;
    }
    // Evaluated again on each call, because the active device changes while events run. It is null
    // until the active device is a CMovantisKeyboardDevice.
    const auto keyboard = [&] { return dynamic_cast<CMovantisKeyboardDevice*>(window.activeDevice()); };
    // The page and the data folder are both taken from this device below, so both conditions must
    // hold first.
    if (!runEventsUntil([&] { return keyboard() != nullptr && !keyboard()->ProfilePath().empty(); })) {
        std::printf("the simulated keyboard did not connect\n");
        return false;
    }
    window.applyLanguage(screenshots::language().index);
    window.applyDisplayScale();
    // On this desktop the hooks see only this program's windows, which a notice says once.
    QTimer closeNotices;
    // Every 10 ms, each message box that is running modal is closed with answer 0, so no box
    // blocks the recording or the grabs. The timer stops when this function returns.
    QObject::connect(&closeNotices, &QTimer::timeout, [] {
        for (ui::Window* open : ui::Window::allWindows()) {
            if (auto* box = dynamic_cast<CMsgWnd*>(open); box != nullptr && box->isRunningModal()) box->close(0);
        }
    });
    closeNotices.start(10);

    // Tab 3 of the profile control and function tab 1 are positions. With them the macro editor
    // becomes the one macroEditors reports as active.
    CDevicePageUI* page = window.deviceList().pageOf(keyboard());
    page->profileControl()->selectTab(3);
    page->selectFunctionTab(1);
    CMacroControlUI* editor = window.macroEditors().activeEditor();
    // For dpi 96 the suffix is "-96dpi", giving names such as "macro-page-96dpi".
    const QString suffix = QStringLiteral("-%1dpi").arg(dpi);
    // As a new user first sees it: no macros yet.
    editor->openMacroFolder(keyboard()->DataFolder());
    runEventsFor(300);
    // Each later result is and-ed into saved, so one failed picture makes the run return false
    // while every picture is still attempted.
    bool saved = savePicture(window.widget()->grab(), folder, QStringLiteral("macro-page-empty") + suffix);
    {
        // Each addMacro appends, so the new macro's index is entries().size() - 1 at rename time.
        // The four macros get names but no events, and the store's block ends before the editor
        // reopens the folder.
        MacroStore store(keyboard()->DataFolder());
        store.loadList();
        for (const char* name : {"Quick reload", "Sprint jump", "Burst fire", "Build wall"}) {
            store.addMacro();
            store.renameMacro(store.entries().size() - 1, name);
        }
    }
    editor->openMacroFolder(keyboard()->DataFolder());
    editor->find<ui::List>(QStringLiteral("macro_name_list"))->selectItem(0);
    // Start and stop are activated as buttons, so the hook messages between them reach the page's
    // recorder for the selected first macro.
    editor->find<ui::Button>(QStringLiteral("macro_btn_starredio"))->activate();
    recordThroughTheHooks(window);
    editor->find<ui::Button>(QStringLiteral("macro_btn_stopredio"))->activate();
    auto* rows = editor->find<ui::List>(QStringLiteral("macro_action_list"));
    // Row 4 is highlighted while the list is scrolled back to the top.
    rows->selectItem(4);
    rows->setScrollPosition(0);
    runEventsFor(300);

    saved = savePicture(window.widget()->grab(), folder, QStringLiteral("macro-page") + suffix) && saved;

    // The menu of the second row, with its "record before" choices open.
    ui::Control* row = rows->itemAt(1);
    // The cursor goes a third of the way across the second row and halfway down, mapped to screen
    // coordinates; a 300x24 row gives the point (100, 12) inside it. The row's "menu" notification
    // comes next.
    QCursor::setPos(row->widget()->mapToGlobal(QPoint(row->widget()->width() / 3, row->widget()->height() / 2)));
    row->sendNotify(QStringLiteral("menu"));
    ui::PopupMenu* menu = window.macroEditors().actionMenu();
    // A null menu means the notification opened nothing, and the run fails without the third
    // picture.
    if (menu == nullptr) {
        std::printf("the action menu did not open\n");
        return false;
    }
    runEventsFor(200);
    QMenu* submenu = nullptr;
    QPoint submenuPosition;
    // Looks for the action with a submenu whose norvaneName is "macro_menu_record_before", makes
    // it active and pops its submenu at the top-right of the action's rectangle. If none matches,
    // submenu stays null and only the menu is painted.
    for (QAction* action : menu->menu()->actions()) {
        if (action->menu() == nullptr || action->property("norvaneName").toString() != u"macro_menu_record_before") continue;
        menu->menu()->setActiveAction(action);
        submenu = action->menu();
        // Where a desktop wide enough shows it; the offscreen screen is narrower than the window.
        submenuPosition = menu->menu()->mapToGlobal(menu->menu()->actionGeometry(action).topRight());
        submenu->popup(submenuPosition);
    }
    runEventsFor(300);
    // A grab renders only the window and its children, not separate popups. So the menu and
    // submenu are grabbed on their own and painted at their global positions minus the window's
    // position.
    QPixmap withMenu = window.widget()->grab();
    {
        QPainter painter(&withMenu);
        const QPoint origin = window.widget()->pos();
        painter.drawPixmap(menu->menu()->pos() - origin, menu->menu()->grab());
        if (submenu != nullptr) painter.drawPixmap(submenuPosition - origin, submenu->grab());
    }
    saved = savePicture(withMenu, folder, QStringLiteral("macro-page-menu") + suffix) && saved;
    // Closes the menu and lets the close be processed, so no popup outlives this run.
    menu->close();
    runEventsFor(50);
    return saved;
}

}  // namespace norvane

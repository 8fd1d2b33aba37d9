#include "shell/main_wnd.h"

#include "models/device_catalogue.h"
#include "platform/debug_log.h"
#include "platform/window_messenger.h"
#include "shell/about_wnd.h"
#include "shell/display_scale.h"
#include "shell/file_error.h"
#include "shell/interface_fonts.h"
#include "shell/tray_menu_placement.h"
#include "ui/control.h"
#include "ui/language_manager.h"
#include "ui/message_loop.h"
#include "ui/popup_menu.h"
#include "ui/skin_resources.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QWidget>

namespace norvane {
namespace {

constexpr const char* kProductName = "Norvane RT-C350";
constexpr const char* kEndpointClassName = "MainWnd";
constexpr const char* kFirstLanguageFile = "lan_cn.xml";
constexpr const char* kWindowIcon = "common/logo.png";
constexpr const char* kTrayMenu = "menu.xml";
constexpr const char* kLightControlOnText = "控制灯光";
constexpr const char* kLightControlOffText = "不控制灯光";

constexpr int kDisplayScaleTimer = 1011;
constexpr int kDisplayScaleDelayMs = 100;
constexpr int kTrayMenuTimer = 1032;
constexpr int kTrayMenuDelayMs = 10;

}  // namespace

CMainWnd::CMainWnd(LanguageSettings languages, Desktop desktop)
    : languages_(std::move(languages)), desktop_(std::move(desktop)), messages_(registerShellMessages())
{
    addRoutes();
}

CMainWnd::~CMainWnd()
{
    acceptingMessages_->store(false);
    abandonPendingSends();
}

ui::SkinResult CMainWnd::create()
{
    const ui::SkinResult result = Window::create(QStringLiteral("XML_MAIN"), QString::fromUtf8(kProductName));
    resize(kCreatedSize * (dpi() / 96.0));
    return result;
}

void CMainWnd::addRoutes()
{
    router_.onType(QStringLiteral("windowinit"), [this](const ui::Notification&) { prepareWindow(); });
    router_.onType(QStringLiteral("windowsize"), [this](const ui::Notification& notification) {
        if (notification.sender == nullptr || notification.sender->name().compare(u"root", Qt::CaseInsensitive) != 0) return;
        if (!firstResize_) return;
        firstResize_ = false;
        applyDisplayScale();
    });

    router_.clicks.addName(QStringLiteral("closebtn"), [this](const ui::Notification&, int) { closeToTray(); });
    router_.clicks.addName(QStringLiteral("nodevice_ok_btn"), [this](const ui::Notification&, int) { hideToTray(); });
    router_.clicks.addName(QStringLiteral("control_light_status"), [this](const ui::Notification&, int) { toggleLightControl(); });
    router_.clicks.addName(QStringLiteral("minbtn"), [this](const ui::Notification&, int) { minimize(); });
    router_.clicks.addName(QStringLiteral("maxbtn"), [this](const ui::Notification&, int) { maximize(); });
    router_.clicks.addName(QStringLiteral("restorebtn"), [this](const ui::Notification&, int) { restore(); });
}

void CMainWnd::initWindow()
{
    // The first texts; window preparation replaces them with the user's language.
    reportSkinError(ui::LanguageManager::instance().load(QString::fromLatin1(kFirstLanguageFile)));

    const QString iconPath = ui::SkinResources::instance().resolve(QString::fromLatin1(kWindowIcon));
    const QIcon icon = iconPath.isEmpty() ? QIcon() : QIcon(iconPath);
    widget()->setWindowIcon(icon);
    tray_.create(this, icon, QString::fromUtf8(kProductName));
    openEndpoint();
}

void CMainWnd::openEndpoint()
{
    const ui::WindowId window = id();
    MessageEndpoint::OpenError error = MessageEndpoint::OpenError::None;
    endpoint_ = MessageEndpoint::open(
        kEndpointClassName, kProductName,
        [accepting = acceptingMessages_, window](const WindowMessage& message) -> int64_t {
            // Copy-data payloads have no receiver in this window.
            if (!accepting->load() || message.message == WM_COPYDATA) return 0;
            return Window::sendTo(window, static_cast<int>(message.message), static_cast<intptr_t>(message.wParam),
                                  static_cast<intptr_t>(message.lParam))
                .value_or(0);
        },
        error);
    if (!endpoint_) debugLogf("main window: other programs cannot reach it (endpoint error %d)", static_cast<int>(error));
}

void CMainWnd::prepareWindow()
{
    // Other programs learn that this program now controls the lighting.
    broadcastMessage(WindowMessage{messages_.lightControlState, 1, 1, {}});
    applyLanguage(languages_.savedLanguageIndex());
    screenSize_ = monitorGeometry().size();
    hide();
    setTimer(kDisplayScaleTimer, kDisplayScaleDelayMs);
    firstResize_ = true;
    // Without a device scan there is no first pass to wait for: the window shows at once.
    restoreWindow();
}

void CMainWnd::notify(const ui::Notification& notification)
{
    router_.route(notification);
}

intptr_t CMainWnd::handleMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled)
{
    handled = acceptingMessages_->load();
    if (!handled) return 0;
    if (message == static_cast<int>(messages_.instance)) {
        debugLogf("软件标示 %d，%xd%xd", message, static_cast<unsigned>(wParam), static_cast<unsigned>(lParam));
        restoreWindow();
    } else if (message == static_cast<int>(messages_.lightControlSet)) {
        if (wParam == 1 && (lParam == 0 || lParam == 1)) setLightControl(static_cast<int>(lParam));
    } else if (message == WM_LANGUAGE_RELOAD_MSG) {
        applyLanguage(static_cast<int>(wParam));
    } else if (message == ui::kTrayIconMessage) {
        if (lParam == ui::kTrayLeftButtonUp) {
            onTrayLeftClick();
        } else if (lParam == ui::kTrayRightButtonUp) {
            setTimer(kTrayMenuTimer, kTrayMenuDelayMs);
        }
    } else if (message == ui::kMenuClickMessage) {
        if (const auto* item = reinterpret_cast<const ui::MenuItemInfo*>(wParam)) onMenuCommand(*item);
    } else {
        handled = false;
    }
    return 0;
}

void CMainWnd::onTimer(int id)
{
    killTimer(id);
    if (id == kDisplayScaleTimer) {
        applyDisplayScale();
        repaint();
    } else if (id == kTrayMenuTimer) {
        showTrayMenu();
    }
}

void CMainWnd::onDestroy()
{
    debugLog("退出测试");
    hide();
    acceptingMessages_->store(false);
    // A thread waiting for this window in a send must be free to see its stop event.
    abandonPendingSends();
    endpoint_.reset();
    workers_.stopAll();
    tray_.remove();
    ui::quitMessageLoop(0);
}

void CMainWnd::onCloseRequest()
{
    // Without a tray the desktop's close is the only way left to end the program.
    if (trayAvailable()) {
        closeToTray();
    } else {
        exitProgram();
    }
}

void CMainWnd::closeToTray()
{
    closeChildWindows();
    hideToTray();
}

void CMainWnd::hideToTray()
{
    // Hidden without a tray, the window could only come back through a second start; minimised it
    // stays in the desktop's window list.
    if (trayAvailable()) {
        hide();
    } else {
        minimize();
    }
}

void CMainWnd::exitProgram()
{
    closeChildWindows();
    close(0);
}

void CMainWnd::applyDisplayScale()
{
    displayDpi_ = acceptedDpiOr96(displayDpiForMonitor(monitorGeometry().size()), "MAIN_WND DPI SET ERROR");
    setGlobalDpi(kDefaultDpi);
    resize(kScaledSize);
    // A shown window may take the new size without a resize event to lay out its controls.
    relayout();
    setGlobalDpi(displayDpi_);
    centre();
}

void CMainWnd::applyLanguage(int index)
{
    if (index == languageIndex_) return;
    applyInterfaceFonts(*this);
    languageIndex_ = index;

    const std::vector<LanguageEntry> entries = languages_.languages();
    if (entries.empty()) {
        reportFileError(QStringLiteral("%1: no language list (the file is missing or malformed)")
                            .arg(QString::fromStdString(languages_.languageConfigPath())));
    }
    if (index >= 0 && static_cast<size_t>(index) < entries.size()) {
        const LanguageEntry& entry = entries[static_cast<size_t>(index)];
        ui::LanguageManager& manager = ui::LanguageManager::instance();
        manager.setLanguageName(entry.name);
        reportSkinError(manager.load(entry.file));
        languages_.saveLanguage(entry.id);
    }
    repaint();
    if (aboutWnd_ != nullptr) aboutWnd_->sendMessage(WM_LANGUAGE_RELOAD_MSG, 0);
    relayout();
}

void CMainWnd::closeChildWindows()
{
    if (aboutWnd_ != nullptr) aboutWnd_->close(0);
}

void CMainWnd::restoreWindow()
{
    showNoDeviceNotice();
    restore();
    bringToFront();
    debugLog("main window restored");
}

void CMainWnd::openAboutWindow()
{
    if (aboutWnd_ != nullptr) return;
    CAboutWnd about(QString::fromUtf8(softwareCatalogueEntry().versionText.data(),
                                      static_cast<qsizetype>(softwareCatalogueEntry().versionText.size())));
    const ui::SkinResult result = about.create(this);
    if (!result.ok()) {
        reportSkinError(result);
        return;
    }
    about.centre();
    aboutWnd_ = &about;
    about.runModal();
    aboutWnd_ = nullptr;
}

void CMainWnd::setLightControl(int enabled)
{
    controlLightEnabled_ = enabled;
    if (ui::Control* status = findControl(QStringLiteral("control_light_status"))) {
        status->setTextIsKey(true);
        status->setText(QString::fromUtf8(enabled != 0 ? kLightControlOnText : kLightControlOffText));
    }
}

void CMainWnd::toggleLightControl()
{
    const int enabled = controlLightEnabled_ != 0 ? 0 : 1;
    broadcastMessage(WindowMessage{messages_.lightControlState, 1, enabled, {}});
    setLightControl(enabled);
}

void CMainWnd::onTrayLeftClick()
{
    showNoDeviceNotice();
    closeChildWindows();
    if (isVisible() && !isMinimized()) {
        hide();
        return;
    }
    show();
    applyDisplayScale();
    restore();
    bringToFront();
    repaint();
    relayout();
}

void CMainWnd::showTrayMenu()
{
    const QPoint cursor = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(cursor);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const MenuPlacement placement = screen != nullptr
                                        ? trayMenuPlacement(cursor, screen->geometry(), screen->availableGeometry())
                                        : MenuPlacement{cursor, ui::kMenuAlignLeft | ui::kMenuAlignTop};
    ui::SkinResult result;
    if (ui::PopupMenu::show(this, QString::fromLatin1(kTrayMenu), placement.position, placement.alignment, &result) == nullptr) {
        reportSkinError(result);
    }
}

void CMainWnd::onMenuCommand(const ui::MenuItemInfo& item)
{
    if (item.name == u"exit") {
        exitProgram();
    } else if (item.name == u"about_menu") {
        openAboutWindow();
    }
}

void CMainWnd::showNoDeviceNotice()
{
    if (ui::Control* notice = findControl(QStringLiteral("No_device_Link"))) notice->setVisible(connectedItemCount() == 0);
}

int CMainWnd::connectedItemCount() const
{
    // A selector item is visible exactly while its device is connected.
    const ui::Control* selector = findControl(QStringLiteral("device_select_layout"));
    if (selector == nullptr) return 0;
    int connected = 0;
    for (int index = 0; index < selector->childCount(); ++index) {
        if (selector->childAt(index)->isVisible()) ++connected;
    }
    return connected;
}

QRect CMainWnd::monitorGeometry() const
{
    return desktop_.monitorGeometry ? desktop_.monitorGeometry() : screenGeometry();
}

bool CMainWnd::trayAvailable() const
{
    return desktop_.trayAvailable ? desktop_.trayAvailable() : ui::TrayIcon::isAvailable();
}

}  // namespace norvane

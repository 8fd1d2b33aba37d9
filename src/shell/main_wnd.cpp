#include "shell/main_wnd.h"

#include "controls/device_option_ui.h"
#include "controls/device_window_messages.h"
#include "editors/hook_messages.h"
#include "editors/hook_records.h"
#include "models/device_catalogue.h"
#include "models/movantis_usb_device.h"
#include "platform/debug_log.h"
#include "platform/registered_messages.h"
#include "platform/window_messenger.h"
#include "profiles/page/device_profile_ui.h"
#include "shell/about_wnd.h"
#include "shell/device_pages/device_page_ui.h"
#include "shell/device_scan.h"
#include "shell/device_scan_messenger.h"
#include "shell/display_scale.h"
#include "shell/file_error.h"
#include "shell/interface_fonts.h"
#include "shell/msg_wnd.h"
#include "shell/simulation_plug_message.h"
#include "shell/tray_menu_placement.h"
#include "ui/button.h"
#include "ui/control.h"
#include "ui/image_painter.h"
#include "ui/language_manager.h"
#include "ui/message_loop.h"
#include "ui/popup_menu.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QWidget>

#include <utility>

namespace norvane {
namespace {

constexpr const char* kProductName = kMainWindowTitle.data();
constexpr const char* kEndpointClassName = kMainWindowClassName.data();
constexpr const char* kFirstLanguageFile = "lan_cn.xml";
constexpr const char* kWindowIcon = "common/logo.png";
constexpr const char* kTrayMenu = "menu.xml";
constexpr const char* kLightControlOnText = "控制灯光";
constexpr const char* kLightControlOffText = "不控制灯光";

constexpr int kDisplayScaleTimer = 1011;
constexpr int kDisplayScaleDelayMs = 100;
constexpr int kTrayMenuTimer = 1032;
constexpr int kTrayMenuDelayMs = 10;

constexpr const char* kAccessDeniedTextKey = "device_access_denied_text";
// The key editor's buttons that stay enabled while an edit is open.
constexpr const char16_t* kKeyEditButtons[] = {u"key_butt_keysave", u"key_butt_keycancel", u"key_butt_prosave"};

}  // namespace

CMainWnd::CMainWnd(LanguageSettings languages, Desktop desktop, DeviceAccess devices)
    : languages_(std::move(languages)),
      desktop_(std::move(desktop)),
      messages_(registerShellMessages()),
      settingsWindow_(*this, languages_),
      devices_(std::move(devices)),
      deviceList_(*this, *this, slots_, *devices_.backend, devices_.folders)
{
    // Another program can plug the simulated keyboard in and out; on the hardware the name stays
    // unregistered, so such messages never reach this window.
    if (devices_.simulatedPlug) simulatedPlugMessage_ = registerWindowMessage(kSimulatedPlugMessageName);
    registerHookMessages();
    hookKeyMessage_ = registerWindowMessage(*keyboardHookMessageName(kHookModeKeyCapture));
    // The device pages this window builds name these classes.
    registerDevicePageClasses();
    addRoutes();
}

CMainWnd::~CMainWnd()
{
    acceptingMessages_->store(false);
    abandonPendingSends();
    // The scan reports on the slot list and the device list; it stops before they go.
    workers_.stopAll();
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
    router_.clicks.addName(QStringLiteral("setbtn"), [this](const ui::Notification&, int) {
        settingsWindow_.open(SettingsWindowLink::Placement::BesideMainWindow);
    });
    router_.clicks.addName(QStringLiteral("device_select_prev"),
                           [this](const ui::Notification&, int) { deviceList_.selector().selectPrevious(); });
    router_.clicks.addName(QStringLiteral("device_select_next"),
                           [this](const ui::Notification&, int) { deviceList_.selector().selectNext(); });
    router_.options.addName(QStringLiteral("device_select"),
                            [this](const ui::Notification& notification, int) { onDeviceSelected(notification); });
    profileCommands_.addRoutes(router_);
    applicationLinks_.addRoutes(router_);
    settingsCommands_.addRoutes(router_);
    keyEditing_.addRoutes(router_);
    lighting_.addRoutes(router_);
    audio_.addRoutes(router_);
    // A key of the picture belongs to the lighting page while it is shown, else to the key editor.
    router_.clicks.addPrefix(QStringLiteral("key_"), [this](const ui::Notification&, int key) {
        if (!lighting_.commands().onKeyClicked(key)) keyEditing_.selectKey(key);
    });
    macroEditors_.addRoutes(router_);
    skinChoice_.addRoutes(router_);
}

void CMainWnd::initWindow()
{
    loadFirstTexts();

    // Through the skin's image cache the logo is decoded once for the window, the tray and the
    // page; an icon made from the file would also load every image format plugin to tell the
    // file's format.
    const QPixmap logo = ui::loadSkinImage(QString::fromLatin1(kWindowIcon));
    widget()->setWindowIcon(logo.isNull() ? QIcon() : QIcon(logo));
    openEndpoint();
    skinChoice_.restoreSavedBackground();
    // The device pages are built when the first device arrives (DeviceList), not here: without a
    // device they are never shown. The line tells when the start is over.
    whenFirstPainted([this] {
        debugLog("main window painted");
        startAfterFirstPicture();
    });
}

void CMainWnd::loadFirstTexts()
{
    // The preparation makes the saved language current before the window is first shown; its
    // texts are the first ones, so that no other language file is read for a window nobody sees.
    // "lan_cn.xml" when there is no saved language or its file cannot be loaded.
    ui::LanguageManager& manager = ui::LanguageManager::instance();
    const std::vector<LanguageEntry> entries = languages_.languages();
    const int saved = languages_.savedLanguageIndex();
    if (saved >= 0 && static_cast<size_t>(saved) < entries.size()) {
        const LanguageEntry& entry = entries[static_cast<size_t>(saved)];
        manager.setLanguageName(entry.name);
        if (manager.load(entry.file).ok()) return;
    }
    reportSkinError(manager.load(QString::fromLatin1(kFirstLanguageFile)));
}

void CMainWnd::openEndpoint()
{
    const ui::WindowId window = id();
    MessageEndpoint::OpenError error = MessageEndpoint::OpenError::None;
    endpoint_ = MessageEndpoint::open(
        kEndpointClassName, kProductName,
        [accepting = acceptingMessages_, window, mailbox = ctlRequests_.mailbox(), audio = &audio_](const WindowMessage& message) -> int64_t {
            if (!accepting->load()) return 0;
            if (message.message == WM_COPYDATA) {
                if (message.copyData.dwData == commands::kCtlRequestData) return forwardCtlRequest(*mailbox, window, message.copyData);
                // A stream of colours for the keyboard does not wake the UI thread frame by frame.
                if (audio->takeCopyDataDirectly(message)) return 0;
                // A payload travels by address, with its sender: the send returns only once the
                // window is done with it.
                return Window::sendTo(window, static_cast<int>(WM_COPYDATA), 0, reinterpret_cast<intptr_t>(&message))
                    .value_or(0);
            }
            // A hook message carries the address of a record in this process: one from another
            // program is never passed on.
            if (isHookRecordMessage(message.message)) return 0;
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
    const SupportedInterfaceTable& table = supportedInterfaceTable();
    slots_.assign(table.begin(), table.end());
    screenSize_ = monitorGeometry().size();
    // The end of the scan's first pass shows the window (MSG_INSTANCE), with or without a device.
    hide();
    startDeviceScan();
    lighting_.start(workers_);
    setTimer(kDisplayScaleTimer, kDisplayScaleDelayMs);
    firstResize_ = true;
    storedFileNotices_.start();
}

void CMainWnd::startAfterFirstPicture()
{
    if (afterFirstPictureStarted_) return;
    afterFirstPictureStarted_ = true;
    tray_.create(this, widget()->windowIcon(), QString::fromUtf8(kProductName));
    applicationLinks_.start();
    audio_.start(workers_);
    if (std::exchange(captureConnectDue_, false)) audio_.connectCapture();
    openRgb_.start();
}

void CMainWnd::startDeviceScan()
{
    const ui::WindowId window = id();
    const int instanceMessage = static_cast<int>(messages_.instance);
    workers_.start(kDeviceScanSlot, [this, window, instanceMessage](Event& stop) {
        DeviceScanMessenger messenger(window, instanceMessage, stop);
        runDeviceScan(*devices_.backend, slots_, devices_.hotplug.get(), messenger, stop);
    });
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
        // The scan's first pass posts lParam 0; a second start broadcasts lParam 1.
        const bool firstPassInTray = startingInTray_ && lParam == 0;
        startingInTray_ = false;
        if (firstPassInTray) {
            // No picture comes: what waits for the first one starts now, the tray icon first.
            startAfterFirstPicture();
            hideToTray();
            // In the tray nobody sees the device pictures; minimised, the desktop may bring the
            // window back by itself, so they are drawn.
            setDevicesWindowHidden(trayAvailable());
            debugLog("main window started in the tray");
        } else {
            restoreWindow();
        }
    } else if (message == static_cast<int>(messages_.lightControlSet)) {
        if (wParam == 1 && (lParam == 0 || lParam == 1)) setLightControl(static_cast<int>(lParam));
    } else if (message == WM_DEVICE_ADD_MSG) {
        deviceList_.onInterfaceArrived(static_cast<size_t>(wParam));
        audio_.keyboardsChanged();
    } else if (message == WM_DEVICE_REMOVE_MSG) {
        deviceList_.onInterfaceRemoved(static_cast<size_t>(wParam));
        openRgb_.devicesChanged();
    } else if (message == WM_WIRELESS_STATE_MSG) {
        deviceList_.onWirelessState(static_cast<int>(wParam), lParam != 0);
        openRgb_.devicesChanged();
    } else if (message == WM_DEVICE_SYNCHRONISED_MSG) {
        openRgb_.devicesChanged();
    } else if (message == WM_DEVICE_ACCESS_DENIED_MSG) {
        showAccessDeniedNotice();
    } else if (message == WM_CAPTURE_START_FAILED_MSG) {
        audio_.showStartFailure();
    } else if (!lighting_.awake()) {
        // Between suspend and resume: nothing that could reach a device is handled.
        handled = false;
    } else if (lighting_.handleMessage(message, wParam, lParam)) {
    } else if (openRgb_.handleMessage(message, wParam, lParam)) {
    } else if (message == WM_KEY_CAPTURE_MSG) {
        if (wParam == 0 || wParam == 1) switchKeyCapture(wParam == 1);
    } else if (message == WM_CAPTURE_SCOPE_NOTICE_MSG) {
        showCaptureScopeNotice();
    } else if (simulatedPlugMessage_ != 0 && message == static_cast<int>(simulatedPlugMessage_)) {
        return devices_.simulatedPlug(wParam, lParam);
    } else if (message == static_cast<int>(hookKeyMessage_)) {
        onHookedKey(wParam, lParam);
    } else if (message == static_cast<int>(WM_COPYDATA)) {
        if (const auto* data = reinterpret_cast<const WindowMessage*>(lParam)) audio_.onCopyData(*data);
    } else if (message == WM_CTL_REQUEST_MSG) {
        return static_cast<intptr_t>(ctlRequests_.run(static_cast<uint64_t>(wParam)));
    } else if (message == WM_LANGUAGE_RELOAD_MSG) {
        applyLanguage(static_cast<int>(wParam));
    } else if (settingsWindow_.handleMessage(message, wParam, lParam)) {
    } else if (message == ui::kTrayIconMessage) {
        if (lParam == ui::kTrayLeftButtonUp) {
            onTrayLeftClick();
        } else if (lParam == ui::kTrayRightButtonUp) {
            setTimer(kTrayMenuTimer, kTrayMenuDelayMs);
        }
    } else if (macroEditors_.handleMessage(message, wParam, lParam)) {
    } else if (message == ui::kMenuClickMessage) {
        if (const auto* item = reinterpret_cast<const ui::MenuItemInfo*>(wParam)) onMenuCommand(*item);
    } else {
        handled = false;
    }
    return 0;
}

void CMainWnd::onTimer(int id)
{
    // While the system sleeps a timer fires again until it resumes.
    if (!lighting_.awake()) return;
    killTimer(id);
    if (id == kDisplayScaleTimer) {
        applyDisplayScale();
        repaint();
        // The capture program is started with the first picture; on a slow start that comes later,
        // and the connection follows it, so that the program is started before it is spoken to.
        if (afterFirstPictureStarted_) {
            audio_.connectCapture();
        } else {
            captureConnectDue_ = true;
        }
    } else if (id == kTrayMenuTimer) {
        showTrayMenu();
    } else if (id == ProfileCommands::kProfileSwitchTimer) {
        profileCommands_.switchProfile();
    } else {
        lighting_.onTimer(id);
    }
}

void CMainWnd::onDestroy()
{
    debugLog("退出测试");
    hide();
    acceptingMessages_->store(false);
    // A first picture still on its way starts nothing on a window that is going away.
    afterFirstPictureStarted_ = true;
    // A thread waiting for this window in a send must be free to see its stop event.
    abandonPendingSends();
    endpoint_.reset();
    applicationLinks_.stop();
    workers_.stopAll();
    audio_.endCapture();
    openRgb_.stop();
    audio_.stopDirectFeed();
    deviceList_.removeAllModelPages();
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
    setDevicesWindowHidden(true);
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
        // The first texts are often this file's already: it is not read twice.
        if (manager.currentFile() != entry.file) {
            manager.setLanguageName(entry.name);
            reportSkinError(manager.load(entry.file));
        }
        languages_.saveLanguage(entry.id);
    }
    repaint();
    if (aboutWnd_ != nullptr) aboutWnd_->sendMessage(WM_LANGUAGE_RELOAD_MSG, 0);
    settingsWindow_.languageChanged();
    relayout();
}

void CMainWnd::closeChildWindows()
{
    // The window hides or its shown device went away: a recording there would keep the keyboard
    // with no stop button left to click.
    macroEditors_.endRecording();
    if (aboutWnd_ != nullptr) aboutWnd_->close(0);
    settingsWindow_.close();
    lighting_.closeChildWindows();
    audio_.closeChildWindows();
}

void CMainWnd::restoreWindow()
{
    if (startingInTray_) return;
    showNoDeviceNotice();
    setDevicesWindowHidden(false);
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
    for (DeviceKind kind : {DeviceKind::Mouse, DeviceKind::MousePad, DeviceKind::Keyboard}) {
        for (CMovantisUSBDevice* device : deviceList_.devicesOfKind(kind)) device->SetHostLighting(enabled != 0);
    }
}

void CMainWnd::setDevicesWindowHidden(bool hidden)
{
    for (DeviceKind kind : {DeviceKind::Mouse, DeviceKind::Keyboard}) {
        for (CMovantisUSBDevice* device : deviceList_.devicesOfKind(kind)) device->SetWindowHidden(hidden);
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
        setDevicesWindowHidden(true);
        return;
    }
    show();
    applyDisplayScale();
    restore();
    bringToFront();
    repaint();
    setDevicesWindowHidden(false);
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
    if (applicationLinks_.handleMenuCommand(item)) return;
    if (item.name == u"exit") {
        exitProgram();
    } else if (item.name == u"about_menu") {
        openAboutWindow();
    } else if (item.name == u"setwnd_menu") {
        settingsWindow_.open(SettingsWindowLink::Placement::Centred);
    }
}

void CMainWnd::showNoDeviceNotice()
{
    if (ui::Control* notice = findControl(QStringLiteral("No_device_Link"))) notice->setVisible(connectedItemCount() == 0);
}

int CMainWnd::connectedItemCount() const
{
    return deviceList_.selector().connectedItems().count;
}

CMovantisUSBDevice* CMainWnd::activeDevice() const
{
    return deviceList_.selector().activeDevice();
}

void CMainWnd::setEditState(bool lockSelector, bool clean)
{
    CDevicePageUI* page = deviceList_.pageOf(activeDevice());
    if (page != nullptr) {
        for (const char16_t* name : kKeyEditButtons) {
            if (ui::Control* button = page->findControl(QString::fromUtf16(name))) button->setEnabled(!clean);
        }
    }
    if (lockSelector) {
        if (ui::Control* selector = findControl(QStringLiteral("device_select_layout"))) selector->setEnabled(clean);
        if (CDeviceProfileUI* profiles = page != nullptr ? page->profileControl() : nullptr) profiles->setEnabled(clean);
    }
    editClean_ = clean;
    editOpen_ = !clean;
    if (clean) applicationLinks_.reconsider();
}

void CMainWnd::onDeviceSelected(const ui::Notification& notification)
{
    const auto* option = dynamic_cast<const ui::Option*>(notification.sender);
    if (option == nullptr || !option->isSelected()) return;
    macroEditors_.endRecording();
    for (ui::Control* ancestor = option->parent(); ancestor != nullptr; ancestor = ancestor->parent()) {
        if (auto* item = dynamic_cast<CDeviceOptionUI*>(ancestor)) {
            deviceList_.selector().onItemSelected(*item);
            return;
        }
    }
}

void CMainWnd::reportAccessDenied()
{
    // Shown from its own message: the arrival handler that found the fault must not wait for the
    // user while the device scan waits for it.
    postMessage(WM_DEVICE_ACCESS_DENIED_MSG);
}

void CMainWnd::showAccessDeniedNotice()
{
    if (accessNoticeShown_) return;
    accessNoticeShown_ = true;
    CMsgWnd::showMessage(this, QString(), QString::fromLatin1(kAccessDeniedTextKey), displayDpi_, true, CMsgWnd::kNotice);
}

void CMainWnd::switchKeyCapture(bool on)
{
    if (!on) {
        deviceHook_.uninstallHooks();
        keyEditing_.onKeyCaptureMessage(0);
        return;
    }
    const bool installed = deviceHook_.installHooks(kHookModeKeyCapture, id(), true, true);
    // When another program holds the keyboard, the keys pressed in this program's windows still
    // reach the key editor.
    if (!installed) keyEditing_.onKeyCaptureMessage(1);
    if (installed && deviceHook_.captureScope() == CaptureScope::FocusedWindow) postMessage(WM_CAPTURE_SCOPE_NOTICE_MSG);
}

void CMainWnd::onHookedKey(intptr_t keyboardMessage, intptr_t record)
{
    const auto* hooked = reinterpret_cast<const KeyboardHookRecord*>(record);
    if (hooked == nullptr) return;
    const std::optional<CapturedKey> key =
        capturedKeyOfRecord(static_cast<uint32_t>(keyboardMessage), hooked->scanCode, hooked->flags);
    if (key) keyEditing_.onCapturedKey(*key);
}

// Key capture and macro recording both ask for it; it is shown once.
void CMainWnd::showCaptureScopeNotice()
{
    if (captureScopeNoticeShown_) return;
    captureScopeNoticeShown_ = true;
    CMsgWnd::showMessage(this, QString(), QString::fromLatin1(kFocusedWindowCaptureTextKey), displayDpi_, true, CMsgWnd::kNotice);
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

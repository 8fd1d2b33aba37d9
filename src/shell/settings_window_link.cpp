/*
 * Opens the settings window as a modal child of the main window. It fills the window with the
 * language list, the update session config, the current update rows and callbacks for fonts,
 * messages and the OpenRGB server. The window lives on open()'s stack, and setWnd_ points at it
 * only while runModal runs. close, languageChanged and forwarded messages reach the window through
 * that pointer and do nothing when it is null. handleMessage is the main window's entry point for
 * the settings-related messages.
 */
#include "shell/settings_window_link.h"

#include "online/set_wnd.h"
#include "online/set_wnd_messages.h"
#include "online/update_files.h"
#include "platform/app_paths.h"
#include "shell/file_error.h"
#include "shell/interface_fonts.h"
#include "shell/main_wnd.h"
#include "shell/msg_wnd.h"
#include "shell/shell_messages.h"
#include "ui/control.h"

#include <filesystem>

namespace norvane {
namespace {

// Where the settings window opens beside the main window, in skin pixels: its right edge this far
// left of the main window's right edge, its top this far below the main window's top.
constexpr int kBesideRightInset = 85;
constexpr int kBesideTopOffset = 60;

// The last-check path is set only when a data folder exists; that folder is created first, with
// any error ignored.
UpdateSessionConfig sessionConfig()
{
    UpdateSessionConfig config;
    config.service = UpdateServiceSettings::load(SettingsFile::user());
    config.downloadFolder = defaultDownloadFolder();
    if (const auto folder = dataFolder()) {
        std::error_code ignored;
        std::filesystem::create_directories(*folder, ignored);
        config.lastCheckPath = *folder + "updatetime.config";
    }
    return config;
}

// Maps OpenRgbLink's three statuses one-to-one onto the window's status enum and copies the
// enabled flag and the port.
SetWndServerState serverState(const OpenRgbLink::Settings& settings, OpenRgbLink::Status status)
{
    SetWndServerState state;
    state.enabled = settings.enabled;
    state.port = settings.port;
    switch (status) {
    case OpenRgbLink::Status::Off:
        state.status = SetWndServerState::Status::Off;
        break;
    case OpenRgbLink::Status::Listening:
        state.status = SetWndServerState::Status::Listening;
        break;
    case OpenRgbLink::Status::PortUnavailable:
        state.status = SetWndServerState::Status::PortUnavailable;
        break;
    }
    return state;
}

}  // namespace

SettingsWindowLink::SettingsWindowLink(CMainWnd& window, LanguageSettings languages)
    : window_(window), languages_(std::move(languages))
{
}

void SettingsWindowLink::open(Placement placement)
{
    // A second open while one window is running returns at once, so setWnd_ always refers to that
    // single window.
    if (setWnd_ != nullptr) return;
    SetWndLanguages languages;
    for (const LanguageEntry& entry : languages_.languages()) languages.listTexts.push_back(entry.listText);
    languages.currentIndex = window_.languageIndex();
    SetWndLinks links;
    links.languageReloadMessage = WM_LANGUAGE_RELOAD_MSG;
    // The forward id is registered at run time, so it comes from the window's message table rather
    // than a constant.
    links.updaterReportMessage = window_.messages().setwndForward;
    links.applyFonts = [](ui::Window& settings) { applyInterfaceFonts(settings); };
    const int dpi = window_.displayDpi();
    // The DPI is captured once, when the window opens, and every message shown from it uses that
    // value.
    links.showMessage = [dpi](ui::Window& owner, const QString& textKey) {
        CMsgWnd::showMessage(&owner, QString(), textKey, dpi, true, CMsgWnd::kNotice);
    };

    // Both callbacks read the link when they are called, and applyServer returns the state after
    // the new settings were applied, which can be PortUnavailable.
    links.serverState = [this] { return serverState(window_.openRgb().storedSettings(), window_.openRgb().status()); };
    links.applyServer = [this](bool enabled, int port) {
        const OpenRgbLink::Settings settings{enabled, static_cast<uint16_t>(port)};
        return serverState(settings, window_.openRgb().apply(settings));
    };

    CSetWnd settings(rows_.refresh(window_.deviceList().selector()), sessionConfig(), std::move(languages),
                     std::move(links));
    // A skin that fails to load is reported, the window never runs, and setWnd_ stays null.
    const ui::SkinResult result = settings.create(&window_, dpi);
    if (!result.ok()) {
        reportSkinError(result);
        return;
    }
    if (placement == Placement::BesideMainWindow) {
        // The offsets are in 96-DPI skin pixels. For example, at 144 DPI the scale is 1.5, so the
        // right inset becomes 127 px and the top offset becomes 90 px.
        const double scale = dpi / 96.0;
        const QRect main = window_.geometry();
        const QRect own = settings.geometry();
        settings.move(QPoint(main.x() + main.width() - static_cast<int>(kBesideRightInset * scale) - own.width(),
                             main.y() + static_cast<int>(kBesideTopOffset * scale)));
    } else {
        settings.centre();
    }
    // The pointer is valid only during runModal and is cleared right after, so no later message
    // reaches the destroyed window.
    setWnd_ = &settings;
    settings.runModal();
    setWnd_ = nullptr;
}

void SettingsWindowLink::close()
{
    if (setWnd_ != nullptr) setWnd_->requestClose();
}

void SettingsWindowLink::languageChanged()
{
    if (setWnd_ != nullptr) setWnd_->sendMessage(WM_LANGUAGE_RELOAD_MSG, 0);
}

bool SettingsWindowLink::handleMessage(int message, intptr_t wParam, intptr_t lParam)
{
    // The forward id is checked against 0 first, so an id that was never registered matches no
    // message.
    if (window_.messages().setwndForward != 0 && message == static_cast<int>(window_.messages().setwndForward)) {
        if (setWnd_ != nullptr) setWnd_->postMessage(message, wParam, lParam);
    } else if (message == WM_SHOW_SETWND_MSG) {
        // This runs the modal loop inside the message handler, and a window that is already open
        // is left as it is.
        open(Placement::Centred);
    } else if (message == WM_UPDATE_BADGE_OFF_MSG) {
        // Clears the settings button's foreground image, which is the update badge.
        if (ui::Control* button = window_.findControl(QStringLiteral("setbtn"))) button->setForeImage(QString());
    } else if (message == WM_SETTING_PROGRESS_MSG) {
        if (ui::Control* progress = window_.findControl(QStringLiteral("setting_progress"))) progress->setVisible(true);
    } else {
        return false;
    }
    // Every recognised message counts as handled, even when no window was open to receive it.
    return true;
}

}  // namespace norvane

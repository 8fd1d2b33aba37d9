/*
 * Runs the update settings window: one skin-built row per item of the update session, the
 * session's state text and picture, the server option and the language list, with clicks and edits
 * turned into session calls. The session's threads report through itemChanged and the other
 * callbacks, which only post messages to the window's id; handleMessage then redraws on the
 * window's own thread. prepareWindow fills the controls once, on the windowinit notification,
 * before it starts the session. Closing stops the session first, and requestClose refuses while
 * the session says an update is under way.
 */
#include "online/set_wnd.h"

#include "online/set_wnd_messages.h"
#include "online/update_info_list_item_ui.h"
#include "platform/debug_log.h"
#include "ui/button.h"
#include "ui/combo.h"
#include "ui/container.h"
#include "ui/edit.h"
#include "ui/language_manager.h"
#include "ui/list.h"

namespace norvane {
namespace {

// The skin built once for each item row in addItemRows.
constexpr const char* kItemSkin = "XML/CustomControlXML/device_Update_list_item.xml";
constexpr const char* kInstallFailedTextKey = "Update failed!";
// The picture beside the window's state.
constexpr const char* kAvailableImage = "common/update_available.png";
constexpr const char* kOfflineImage = "common/update_offline.png";
constexpr const char* kUpToDateImage = "common/update_ok.png";

// What the update session's threads post to the window.
constexpr int kItemChangedMessage = ui::kUserMessage + 230;
constexpr int kSelectionChangedMessage = ui::kUserMessage + 231;
constexpr int kWindowStateMessage = ui::kUserMessage + 232;
constexpr int kUpToDateMessage = ui::kUserMessage + 233;
constexpr int kInstallFailedMessage = ui::kUserMessage + 234;

// Port numbers accepted by takeServerChoice run from 1 to this value.
constexpr int kHighestPort = 65535;

// Tab indices of get_update_tab_layout.
constexpr int kListPage = 0;
constexpr int kConfirmPage = 1;

// Uses the view's size, so the text needs no terminating zero.
QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The session gets this window to report to; it starts only in prepareWindow.
CSetWnd::CSetWnd(std::vector<UpdateRow> rows, UpdateSessionConfig config, SetWndLanguages languages, SetWndLinks links)
    : languages_(std::move(languages)), links_(std::move(links)), session_(std::move(rows), std::move(config), *this)
{
}

CSetWnd::~CSetWnd()
{
    // The threads report to this window: they end while it is still whole.
    session_.stop();
}

// The window size scales with DPI: at 144 dpi it is 1.5 times kWindowSize. A failed DPI change is
// only logged.
ui::SkinResult CSetWnd::create(ui::Window* owner, int dpi)
{
    const ui::SkinResult result = Window::create(QStringLiteral("setwnd.xml"), QStringLiteral("SetWnd"), owner);
    if (!result.ok()) return result;
    if (links_.applyFonts) links_.applyFonts(*this);
    if (!setDpi(dpi)) debugLog("SET_WND DPI SET ERROR");
    resize(kWindowSize * (this->dpi() / 96.0));
    return result;
}

std::unique_ptr<ui::Control> CSetWnd::createControl(const QString& className)
{
    // Only the list item class is built here, compared without regard to case; any other name
    // returns null.
    if (className.compare(QLatin1String(CUpdateInfoListItemUI::kClassName), Qt::CaseInsensitive) == 0) {
        return std::make_unique<CUpdateInfoListItemUI>();
    }
    return nullptr;
}

void CSetWnd::prepareWindow()
{
    // Later windowinit notifications do nothing, so the rows are not added twice.
    if (prepared_) return;
    prepared_ = true;
    fillLanguageList();
    if (links_.serverState) showServerState(links_.serverState());
    addItemRows();
    showSelection();
    // The session starts only after the rows exist, so its first reports find a row to update;
    // showWindowState then shows the state after the start.
    session_.start();
    showWindowState();
}

void CSetWnd::fillLanguageList()
{
    auto* combo = find<ui::Combo>(QStringLiteral("Language_combox_info"));
    if (combo == nullptr) return;
    combo->removeAllItems();
    for (const QString& text : languages_.listTexts) combo->addItem(text);
    // currentIndex is compared with later itemselect notifications, so choosing the current
    // language again sends nothing.
    combo->selectItem(languages_.currentIndex, false);
}

void CSetWnd::addItemRows()
{
    auto* list = find<ui::List>(QStringLiteral("device_update_list_info"));
    if (list == nullptr) return;
    // One row per session item; a skin failure stops the loop, leaving fewer rows than items, and
    // itemRow then returns null for the missing ones, so showItem skips them.
    for (size_t index = 0; index < session_.itemCount(); ++index) {
        ui::SkinResult result;
        std::unique_ptr<ui::Control> row = buildControl(QString::fromLatin1(kItemSkin), &result);
        if (!row) {
            debugLogf("settings window: %s", result.describe().toStdString().c_str());
            return;
        }
        list->add(std::move(row));
        showItem(index);
    }
}

CUpdateInfoListItemUI* CSetWnd::itemRow(size_t index) const
{
    const auto* list = find<ui::List>(QStringLiteral("device_update_list_info"));
    if (list == nullptr || index >= static_cast<size_t>(list->itemCount())) return nullptr;
    // Null when the list holds some other kind of control at that index.
    return dynamic_cast<CUpdateInfoListItemUI*>(list->itemAt(static_cast<int>(index)));
}

void CSetWnd::showItem(size_t index)
{
    const int state = session_.windowState();
    if (CUpdateInfoListItemUI* row = itemRow(index)) {
        // The second argument is true except while checking or when there is no service.
        row->display(session_.item(index), state != kUpdateStateChecking && state != kUpdateStateNoService);
    }
}

void CSetWnd::showSelection()
{
    // The update button is enabled, and the hint shown, only while the session has a choice to
    // confirm.
    const bool selected = session_.hasChoiceToConfirm();
    if (ui::Control* update = findControl(QStringLiteral("update_fw_and_ap"))) update->setEnabled(selected);
    if (ui::Control* hint = findControl(QStringLiteral("update_select_hint"))) hint->setVisible(selected);
}

void CSetWnd::showWindowState()
{
    const int state = session_.windowState();
    if (ui::Control* text = findControl(QStringLiteral("Update_Status_text"))) {
        const QString key = latin1(updateWindowStateTextKey(state));
        if (state == kUpdateStateUpToDate) {
            // The date is not a key: the text is put together in the current language.
            text->setTextIsKey(false);
            text->setText(ui::LanguageManager::instance().resolve(key) +
                          QString::fromUtf8(session_.lastCheckDate().c_str()));
        } else {
            text->setTextIsKey(true);
            text->setText(key);
        }
    }
    // The ring shows only while checking; otherwise the image shows the offline picture, the
    // up-to-date picture, or the available picture for every other state.
    const bool checking = state == kUpdateStateChecking;
    if (ui::Control* ring = findControl(QStringLiteral("update_status_ring"))) ring->setVisible(checking);
    if (ui::Control* image = findControl(QStringLiteral("update_status_image"))) {
        image->setVisible(!checking);
        image->setBkImage(QString::fromLatin1(state == kUpdateStateNoService  ? kOfflineImage
                                              : state == kUpdateStateUpToDate ? kUpToDateImage
                                                                              : kAvailableImage));
    }
}

void CSetWnd::showServerState(const SetWndServerState& state)
{
    // Stored so that takeServerChoice can compare with it and restore it.
    serverState_ = state;
    if (auto* check = find<ui::Option>(QStringLiteral("openrgb_server_check"))) check->setSelected(state.enabled, false);
    if (auto* port = find<ui::Edit>(QStringLiteral("openrgb_port_edit"))) port->setText(QString::number(state.port));
    if (ui::Control* text = findControl(QStringLiteral("openrgb_status_text"))) {
        text->setTextIsKey(true);
        switch (state.status) {
        case SetWndServerState::Status::Off:
            text->setText(QStringLiteral("setwnd_openrgb_off_text"));
            break;
        case SetWndServerState::Status::Listening:
            text->setText(QStringLiteral("setwnd_openrgb_listening_text"));
            break;
        case SetWndServerState::Status::PortUnavailable:
            text->setText(QStringLiteral("setwnd_openrgb_port_busy_text"));
            break;
        }
    }
}

void CSetWnd::takeServerChoice()
{
    if (!links_.applyServer) return;
    const auto* check = find<ui::Option>(QStringLiteral("openrgb_server_check"));
    const auto* portEdit = find<ui::Edit>(QStringLiteral("openrgb_port_edit"));
    // A missing control falls back to the stored state.
    const bool enabled = check != nullptr ? check->isSelected() : serverState_.enabled;
    bool number = false;
    const int port = portEdit != nullptr ? portEdit->text().trimmed().toInt(&number) : serverState_.port;
    // A port such as "0", "70000" or "abc" puts the stored values back on screen and applies
    // nothing.
    if (portEdit != nullptr && (!number || port < 1 || port > kHighestPort)) {
        showServerState(serverState_);
        return;
    }
    // An unchanged choice, such as leaving the port edit without editing it, does not call
    // applyServer.
    if (enabled == serverState_.enabled && port == serverState_.port) return;
    // applyServer returns the state that results, for example PortUnavailable, which is then shown
    // and stored.
    showServerState(links_.applyServer(enabled, port));
}

void CSetWnd::showPage(int page)
{
    if (auto* pages = find<ui::TabLayout>(QStringLiteral("get_update_tab_layout"))) pages->selectItem(page);
}

void CSetWnd::notify(const ui::Notification& notification)
{
    if (notification.type == u"windowinit") {
        prepareWindow();
        return;
    }
    // Every notification except windowinit needs a sender.
    if (notification.sender == nullptr) return;
    const QString& name = notification.sender->name();
    if (notification.type == u"click") {
        onClick(name, notification.sender);
    } else if (notification.type == u"selectchanged" && name == u"openrgb_server_check") {
        takeServerChoice();
    } else if ((notification.type == u"killfocus" || notification.type == u"return") && name == u"openrgb_port_edit") {
        takeServerChoice();
    } else if (notification.type == u"selectchanged" && name == u"check_name_select") {
        const auto* check = dynamic_cast<const ui::Option*>(notification.sender);
        const CUpdateInfoListItemUI* row = CUpdateInfoListItemUI::rowOf(notification.sender);
        // A row with a negative index is ignored.
        if (check != nullptr && row != nullptr && row->index() >= 0) {
            session_.setSelected(static_cast<size_t>(row->index()), check->isSelected());
        }
    } else if (notification.type == u"itemselect" && name == u"Language_combox_info") {
        // wParam carries the chosen index; the owner is told only when languageReloadMessage is
        // nonzero.
        const int index = static_cast<int>(notification.wParam);
        if (index == languages_.currentIndex) return;
        languages_.currentIndex = index;
        if (owner() != nullptr && links_.languageReloadMessage != 0) {
            owner()->sendMessage(links_.languageReloadMessage, index);
        }
    }
}

void CSetWnd::onClick(const QString& name, ui::Control* sender)
{
    // Window buttons are matched without regard to case, all other names exactly.
    if (name.compare(u"closebtn", Qt::CaseInsensitive) == 0 || name.compare(u"laterbtn", Qt::CaseInsensitive) == 0) {
        closeWindow();
    } else if (name.compare(u"minbtn", Qt::CaseInsensitive) == 0) {
        minimize();
    } else if (name.compare(u"maxbtn", Qt::CaseInsensitive) == 0) {
        maximize();
    } else if (name.compare(u"restorebtn", Qt::CaseInsensitive) == 0) {
        restore();
    } else if (name == u"update_fw_and_ap") {
        showPage(kConfirmPage);
    } else if (name == u"update_cancel_btn") {
        showPage(kListPage);
    } else if (name == u"update_OK_btn") {
        // The update button stays disabled until a later selection change runs showSelection
        // again.
        session_.confirmSelection();
        if (ui::Control* update = findControl(QStringLiteral("update_fw_and_ap"))) update->setEnabled(false);
        showPage(kListPage);
    } else if (name == u"set_in_update_wnd_btn") {
        if (ui::Control* tip = findControl(QStringLiteral("update_tishi_layout"))) tip->setVisible(false);
        // Hides the tip layout, then sets the DPI-scaled size again.
        resize(kWindowSize * (dpi() / 96.0));
    } else if (name == u"update_status_ok") {
        const CUpdateInfoListItemUI* row = CUpdateInfoListItemUI::rowOf(sender);
        if (row != nullptr && row->index() >= 0) session_.requestInstall(static_cast<size_t>(row->index()));
    }
}

intptr_t CSetWnd::handleMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled)
{
    // Every branch counts as handled except the final else.
    handled = true;
    if (message == kItemChangedMessage) {
        showItem(static_cast<size_t>(wParam));
    } else if (message == kSelectionChangedMessage) {
        // A selection change redraws every row, then the update button and hint.
        for (size_t index = 0; index < session_.itemCount(); ++index) showItem(index);
        showSelection();
    } else if (message == kWindowStateMessage) {
        showWindowState();
        for (size_t index = 0; index < session_.itemCount(); ++index) showItem(index);
    } else if (message == kUpToDateMessage) {
        if (owner() != nullptr) owner()->postMessage(WM_UPDATE_BADGE_OFF_MSG);
    } else if (message == kInstallFailedMessage) {
        if (links_.showMessage) links_.showMessage(*this, QString::fromLatin1(kInstallFailedTextKey));
    } else if (links_.updaterReportMessage != 0 && message == static_cast<int>(links_.updaterReportMessage)) {
        session_.updaterReport(wParam, lParam);
        // A final report may end the window's work; progress reports leave it open.
        if (wParam >= 1 && wParam <= 3) requestClose();
    } else if (links_.languageReloadMessage != 0 && message == links_.languageReloadMessage) {
        // Only the up-to-date text was put together from resolved text; the other state texts are
        // set as keys.
        if (session_.windowState() == kUpdateStateUpToDate) showWindowState();
        repaint();
    } else {
        handled = false;
    }
    return 0;
}

bool CSetWnd::requestClose()
{
    // While mayClose() is false, the window stays open and only a log line records it.
    if (!session_.mayClose()) {
        debugLog("settings window: not closed while an update is under way");
        return false;
    }
    closeWindow();
    return true;
}

// A close request from the window system goes through the same check as a final updater report.
void CSetWnd::onCloseRequest()
{
    requestClose();
}

// Closes without consulting mayClose, as used by the close and later buttons; the session is
// stopped before the window goes.
void CSetWnd::closeWindow()
{
    session_.stop();
    close(0);
}

void CSetWnd::onDestroy()
{
    // stop() is reached from closeWindow, from here and from the destructor.
    session_.stop();
}

void CSetWnd::itemChanged(size_t index)
{
    // Posting hands the report to the window's message loop instead of drawing on the session's
    // thread; the index travels in wParam and handleMessage reads it back.
    postTo(id(), kItemChangedMessage, static_cast<intptr_t>(index));
}

void CSetWnd::selectionChanged()
{
    postTo(id(), kSelectionChangedMessage);
}

void CSetWnd::windowStateChanged()
{
    postTo(id(), kWindowStateMessage);
}

void CSetWnd::everythingUpToDate()
{
    postTo(id(), kUpToDateMessage);
}

void CSetWnd::installerFailedToStart()
{
    postTo(id(), kInstallFailedMessage);
}

}  // namespace norvane

/*
 * Connects the main window to the macro editor of the device page shown. At construction it looks
 * up the keyboard and mouse hook messages of the four recording placements. addRoutes binds the
 * editor's buttons, lists, delay field and row menus to the editor that activeEditor finds, and
 * that lookup also makes this bridge the editor's host. handleMessage passes action-menu choices
 * and recording hook messages to the same editor. The host methods give the editor message boxes,
 * macro file dialogs, the input hooks and the renumbering of macro assignments in the keyboard and
 * in every profile file.
 */
#include "shell/macro_editor_bridge.h"

#include "editors/hook_messages.h"
#include "editors/input_hooks/device_hook.h"
#include "editors/macro_actions.h"
#include "editors/macro_assignments.h"
#include "editors/macro_page/macro_control_ui.h"
#include "models/movantis_keyboard_device.h"
#include "platform/registered_messages.h"
#include "profiles/page/device_profile_ui.h"
#include "shell/device_pages/device_page_ui.h"
#include "shell/macro_profile_writer.h"
#include "shell/main_wnd.h"
#include "shell/msg_wnd.h"
#include "shell/notification_router.h"
#include "shell/shell_messages.h"
#include "ui/popup_menu.h"

#include <QCursor>
#include <QFileDialog>
#include <QMenu>

namespace norvane {
namespace {

const QString kMacroFileFilter = QStringLiteral("Macro Files(*.mac)");
const QString kRowName = QStringLiteral("macro_action");

using EditorCommand = void (CMacroControlUI::*)();

// A button name bound to a no-argument editor member. When editStateAfter is set,
// setEditState(false, false) runs after the command, which leaves the selector and profile list as
// they are because lockSelector is false.
struct CommandRoute {
    const char* button;
    EditorCommand command;
    // The commands that change the event list leave the key-edit buttons enabled, so that the
    // profile (with its macros) can be written again.
    bool editStateAfter;
};

// Each entry becomes one click route in addRoutes, and its command runs only when activeEditor
// finds an editor.
constexpr CommandRoute kCommandRoutes[] = {
    {"macro_btn_starredio", &CMacroControlUI::startRecordingAtEnd, false},
    {"macro_btn_stopredio", &CMacroControlUI::stopRecording, true},
    {"macro_btn_name_add", &CMacroControlUI::addMacro, false},
    {"macro_btn_name_sub", &CMacroControlUI::deleteMacro, false},
    {"macro_btn_name_edit", &CMacroControlUI::renameMacro, false},
    {"macro_btn_save", &CMacroControlUI::saveMacro, false},
    {"macro_btn_cancel", &CMacroControlUI::cancelEdit, false},
    {"macro_btn_export", &CMacroControlUI::exportMacro, false},
    {"macro_btn_import", &CMacroControlUI::importMacro, false},
    {"macro_btn_up", &CMacroControlUI::moveRowUp, true},
    {"macro_btn_down", &CMacroControlUI::moveRowDown, true},
    {"macro_btn_uptop", &CMacroControlUI::moveRowToTop, true},
    {"macro_btn_downbottom", &CMacroControlUI::moveRowToBottom, true},
    {"macro_btn_delete", &CMacroControlUI::deleteRow, true},
    {"macro_btn_deleteall", &CMacroControlUI::deleteAllRows, true},
};

// These four buttons share one handler, which hands the clicked button's own name (for example
// "macro_inset_moveleftkey_btn") to insertMove.
constexpr const char* kMoveInsertButtons[] = {
    "macro_inset_moveleftkey_btn", "macro_inset_moverightkey_btn", "macro_inset_moveupkey_btn",
    "macro_inset_movedownkey_btn",
};

// Kept in step with messages_: entry n holds the placement whose hook messages are stored in
// messages_[n]. The placement is cast to HookMode to look up its message names.
constexpr RecordPlacement kPlacements[] = {RecordPlacement::Append, RecordPlacement::Before, RecordPlacement::After,
                                           RecordPlacement::Replace};

// A placement without a hook message name gets 0. handleMessage skips a mouse message of 0, so
// such a placement takes keyboard messages only.
uint32_t messageOf(std::optional<std::string_view> name)
{
    return name ? registerWindowMessage(*name) : 0;
}

}  // namespace

MacroEditorBridge::MacroEditorBridge(CMainWnd& window, CDeviceHook& hook) : window_(window), hook_(hook)
{
    // messages_ and kPlacements both have four entries, so each index is valid in both.
    for (std::size_t index = 0; index < messages_.size(); ++index) {
        const auto mode = static_cast<HookMode>(kPlacements[index]);
        messages_[index] = {kPlacements[index], messageOf(keyboardHookMessageName(mode)), messageOf(mouseHookMessageName(mode))};
    }
}

void MacroEditorBridge::addRoutes(NotificationRouter& router)
{
    for (const CommandRoute& route : kCommandRoutes) {
        // The route is captured by value, so each lambda keeps its own button and command after
        // the loop moves on.
        router.clicks.addName(QString::fromLatin1(route.button), [this, route](const ui::Notification&, int) {
            CMacroControlUI* editor = activeEditor();
            if (editor == nullptr) return;
            (editor->*route.command)();
            if (route.editStateAfter) window_.setEditState(false, false);
        });
    }
    for (const char* button : kMoveInsertButtons) {
        router.clicks.addName(
            QString::fromLatin1(button),
            [this](const ui::Notification& notification, int) {
                if (CMacroControlUI* editor = activeEditor()) editor->insertMove(notification.sender->name());
            },
            true);
    }
    router.combos.addName(QStringLiteral("macro_name_list"), [this](const ui::Notification&, int) {
        if (CMacroControlUI* editor = activeEditor()) editor->onMacroSelected();
    });
    router.combos.addName(QStringLiteral("macro_action_list"), [this](const ui::Notification& notification, int) {
        // The combo's wParam carries the selected row index.
        if (CMacroControlUI* editor = activeEditor()) editor->onRowSelected(static_cast<int>(notification.wParam));
    });
    router.fields.addName(QStringLiteral("macro_delay"), [this](const ui::Notification& notification, int) {
        // The delay is taken only when the field loses focus, not on every edit.
        if (notification.type != u"killfocus") return;
        if (CMacroControlUI* editor = activeEditor()) editor->onDelayEdited();
    });
    // A right click on a row, or a double click, opens the action menu for that row.
    const auto openMenu = [this](const ui::Notification& notification) {
        // Only a row named "macro_action" opens the menu. Menu and activate notifications from
        // other controls are ignored here.
        if (notification.sender != nullptr && notification.sender->name() == kRowName) openActionMenu(notification.sender);
    };
    router.onType(QStringLiteral("menu"), openMenu);
    router.onType(QStringLiteral("itemactivate"), openMenu);
}

bool MacroEditorBridge::handleMessage(int message, intptr_t wParam, intptr_t lParam)
{
    if (message == ui::kMenuClickMessage) {
        const auto* item = reinterpret_cast<const ui::MenuItemInfo*>(wParam);
        // A menu choice is claimed only when macroMenuItem knows its name. It then counts as
        // handled even when no editor is active.
        if (item == nullptr || !macroMenuItem(item->name.toStdString())) return false;
        if (CMacroControlUI* editor = activeEditor()) editor->onMenuItem(item->name);
        return true;
    }
    // For a placement's hook message, the message counts as handled whether or not it is recorded.
    // With no editor, or an editor recording at another placement (for example a Before message
    // while recording with Append), it is dropped so that nothing else takes it.
    for (const PlacementMessages& placement : messages_) {
        const bool key = message == static_cast<int>(placement.keyboard);
        const bool button = placement.mouse != 0 && message == static_cast<int>(placement.mouse);
        if (!key && !button) continue;
        CMacroControlUI* editor = activeEditor();
        if (editor == nullptr || editor->recordingPlacement() != placement.placement) return true;
        // A match on the keyboard message records a key; otherwise the mouse message matched and a
        // button is recorded.
        if (key) {
            editor->recordKey(placement.placement, wParam, lParam);
        } else {
            editor->recordButton(placement.placement, wParam, lParam);
        }
        return true;
    }
    return false;
}

void MacroEditorBridge::endRecording()
{
    // Every macro editor control in the window is checked, not only the shown page's, so a
    // recording on a page no longer shown is stopped too. The host is set first, so the stop
    // reaches this bridge.
    for (ui::Control* control : window_.findControlsOfClass(QString::fromLatin1(CMacroControlUI::kClassName))) {
        auto* editor = dynamic_cast<CMacroControlUI*>(control);
        if (editor == nullptr || !editor->isRecording()) continue;
        editor->setHost(this);
        editor->stopRecording();
    }
}

CMacroControlUI* MacroEditorBridge::activeEditor()
{
    // No active device or no page gives a null page and so a null editor.
    CDevicePageUI* page = window_.deviceList().pageOf(window_.activeDevice());
    auto* editor = page != nullptr ? page->find<CMacroControlUI>(QString::fromLatin1(kEditorName)) : nullptr;
    // Setting the host on every lookup means the editor in use always calls back into this bridge.
    if (editor != nullptr) editor->setHost(this);
    return editor;
}

CMovantisKeyboardDevice* MacroEditorBridge::activeKeyboard() const
{
    // Null when no device is active or the active device is not a keyboard.
    return dynamic_cast<CMovantisKeyboardDevice*>(window_.activeDevice());
}

void MacroEditorBridge::openActionMenu(const ui::Control* row)
{
    CMacroControlUI* editor = activeEditor();
    // No menu during a recording, or when the editor cannot select the clicked row.
    if (editor == nullptr || editor->isRecording() || !editor->selectRowOf(row)) return;
    // actionMenuShown_ is a QPointer, so it turns null once the menu object is destroyed. A menu
    // still open is closed before the next one is shown.
    if (actionMenuShown_) actionMenu_->close();
    ui::SkinResult result;
    actionMenu_ = ui::PopupMenu::show(&window_, QString::fromLatin1(kActionMenu), QCursor::pos(),
                                      ui::kMenuAlignLeft | ui::kMenuAlignTop, &result);
    // A failed show leaves actionMenuShown_ null, so actionMenu() then returns null.
    actionMenuShown_ = actionMenu_ != nullptr ? actionMenu_->menu() : nullptr;
}

bool MacroEditorBridge::confirm(const QString& textKey)
{
    // Any nonzero answer from the question box counts as yes.
    return CMsgWnd::showMessage(&window_, QString(), textKey, window_.displayDpi(), true, CMsgWnd::kQuestion) != 0;
}

void MacroEditorBridge::notice(const QString& textKey)
{
    CMsgWnd::showMessage(&window_, QString(), textKey, window_.displayDpi(), true, CMsgWnd::kNotice);
}

QString MacroEditorBridge::macroFileDialog(bool save)
{
    QFileDialog dialog(window_.widget(), QString(), QString(), kMacroFileFilter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a new file name, while opening needs an existing file. A typed name without a
    // suffix gets ".mac".
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("mac"));
    // A cancelled dialog, or one with no file chosen, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

QString MacroEditorBridge::openMacroFile()
{
    return macroFileDialog(false);
}

QString MacroEditorBridge::saveMacroFile()
{
    return macroFileDialog(true);
}

bool MacroEditorBridge::startRecording(RecordPlacement placement)
{
    // Hooks are installed in the placement's mode for this window. When they cannot be installed,
    // the user is told and the recording does not start.
    if (!hook_.installHooks(static_cast<HookMode>(placement), window_.id(), true, true)) {
        notice(QString::fromLatin1(kKeyboardTakenTextKey));
        return false;
    }
    if (hook_.captureScope() == CaptureScope::FocusedWindow) window_.postMessage(WM_CAPTURE_SCOPE_NOTICE_MSG);
    // While recording, the device selector and the profile list are disabled and the key-edit
    // buttons enabled.
    window_.setEditState(true, false);
    return true;
}

void MacroEditorBridge::stopRecording()
{
    hook_.uninstallHooks();
    // After recording, the selector and profile list are enabled again, the key-edit buttons
    // disabled and the application links reconsidered.
    window_.setEditState(true, true);
}

bool MacroEditorBridge::macroInUse(std::size_t index)
{
    const CMovantisKeyboardDevice* keyboard = activeKeyboard();
    return keyboard != nullptr && assignsMacro(keyboard->KeyList(), index);
}

bool MacroEditorBridge::removeMacroAssignments(std::size_t index)
{
    CMovantisKeyboardDevice* keyboard = activeKeyboard();
    CDevicePageUI* page = window_.deviceList().pageOf(keyboard);
    const CDeviceProfileUI* profileControl = page != nullptr ? page->profileControl() : nullptr;
    // Without a keyboard or its profile control, no file is touched and the result is false.
    if (keyboard == nullptr || profileControl == nullptr) return false;
    // Every profile file, the current one included, so that none is left naming the wrong macro
    // whether or not the user saves the profile later.
    const ProfileList& profiles = profileControl->list();
    // The profile files are renumbered before the keyboard's own key list, whatever the later
    // result.
    for (int profile = 0; profile < profiles.profileCount(); ++profile) {
        renumberMacroAssignmentsInFile(profiles.profileFilePath(profile), index);
    }
    std::vector<KeyEntry> keys = keyboard->KeyList();
    // The keyboard's key list is replaced only when renumbering succeeds; on false it keeps its
    // keys.
    if (!renumberMacroAssignments(keys, index)) return false;
    keyboard->SetKeyList(std::move(keys));
    return true;
}

void MacroEditorBridge::macroListChanged(MacroListChange change)
{
    CMovantisKeyboardDevice* keyboard = activeKeyboard();
    if (keyboard == nullptr) return;
    switch (change) {
    case MacroListChange::Added:
    // Adding or deleting a macro reloads the libraries, while a rename only refreshes the page.
    case MacroListChange::Deleted: keyboard->LoadLibraries(); break;
    case MacroListChange::Renamed: keyboard->RefreshPage(); break;
    case MacroListChange::DeletedFromKeys:
        // The macro list file already lost the macro, so the keys' new indices name the right
        // macros when the profile goes to the keyboard.
        keyboard->LoadLibraries();
        // The write's result is not checked; the page is refreshed either way.
        writeMacroProfileToDevice(*keyboard, window_);
        keyboard->RefreshPage();
        break;
    }
}

}  // namespace norvane

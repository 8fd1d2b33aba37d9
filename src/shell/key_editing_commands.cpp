/*
 * Binds the key editor's controls to actions on the active keyboard and drives key capture.
 * addRoutes registers handlers by control name. Each handler looks up the keyboard, its page and
 * its key editor again through activeKeyEditor, and does nothing when any of them is missing. Most
 * paths end in applyAssignment, which takes the key selected on the first layer, stores the
 * editor's built assignment on the device, writes the current keys and then sets the window's edit
 * state. The focus handlers do not start or stop capture directly: they go through the window's
 * WM_KEY_CAPTURE_MSG back to onKeyCaptureMessage.
 */
#include "shell/key_editing_commands.h"

#include "editors/pages/key_set_control_ui.h"
#include "models/movantis_keyboard_device.h"
#include "shell/device_pages/device_page_ui.h"
#include "shell/main_wnd.h"
#include "editors/hook_mode.h"
#include "ui/control.h"

#include <array>

namespace norvane {
namespace {

const QString kCaptureField = QStringLiteral("keyset_keyboard_text_edit");
const QString kProfileSaveButton = QStringLiteral("key_butt_prosave");
const QString kFunctionList = QStringLiteral("keyset_function_combo");
const QString kRepeatModeList = QStringLiteral("keyset_macro_over_combo");

// The editor's lists: a choice in any of them applies at once.
constexpr std::array<const char16_t*, 11> kEditorLists = {
    u"keyset_function_combo", u"keyset_mousekey_combo", u"keyset_mouseswing_combo", u"keyset_mousewheel_combo",
    u"keyset_mousedpi_combo", u"keyset_media_combo",    u"keyset_system_combo",     u"keyset_macro_combo",
    u"keyset_macro_over_combo", u"keyset_gunkey_combo", u"keyset_combokey_combo",
};

// The editor's number fields, which take effect with "key_butt_keysave".
constexpr std::array<const char16_t*, 9> kEditorNumberFields = {
    u"keyset_macro_cycle_edit",      u"keyset_mousefire_interval_edit", u"keyset_mousefire_num_edit",
    u"keyset_mouseswing_delay_edit", u"keyset_mouseswing_num_edit",     u"keyset_mouseswing_speed_edit",
    u"keyset_mousewheel_delay_edit", u"keyset_mousewheel_num_edit",     u"keyset_mousewheel_speed_edit",
};

// Field routes carry more than focus changes; only the "killfocus" type marks leaving a field.
bool isFocusLost(const ui::Notification& notification)
{
    return notification.type == u"killfocus";
}

}  // namespace

KeyEditingCommands::KeyEditingCommands(CMainWnd& window, KeyCaptureSource& capture) : window_(window), capture_(capture) {}

void KeyEditingCommands::addRoutes(NotificationRouter& router)
{
    // Handlers are found by exact control name, so these strings must match the controls' names as
    // they stand.
    router.clicks.addName(QStringLiteral("key_butt_keysave"), [this](const ui::Notification&, int) { applyAssignment(); });
    router.clicks.addName(QStringLiteral("key_butt_keydefalut"), [this](const ui::Notification&, int) { restoreDefault(); });
    router.clicks.addName(QStringLiteral("key_butt_keycancel"), [this](const ui::Notification&, int) { cancelEdit(); });
    // A prefix route: every option whose name starts with "key_ComBox_check_" reaches
    // onModifierChosen.
    router.options.addPrefix(QStringLiteral("key_ComBox_check_"),
                             [this](const ui::Notification& notification, int) { onModifierChosen(notification); });
    for (const char16_t* list : kEditorLists) {
        router.combos.addName(QString::fromUtf16(list), [this](const ui::Notification& notification, int) { onListChosen(notification); });
    }
    // Leaving the capture field stops the capture through the window message; other notifications
    // from this field are ignored.
    router.fields.addName(kCaptureField, [this](const ui::Notification& notification, int) {
        if (isFocusLost(notification)) window_.sendMessage(WM_KEY_CAPTURE_MSG, 0);
    });
    for (const char16_t* field : kEditorNumberFields) {
        router.fields.addName(QString::fromUtf16(field), [this](const ui::Notification& notification, int) { onFieldLeft(notification); });
    }
    // Focus gain is routed by type, not by name, so the sender is checked here; a null sender is
    // skipped.
    router.onType(QStringLiteral("setfocus"), [this](const ui::Notification& notification) {
        if (notification.sender != nullptr && notification.sender->name() == kCaptureField) {
            window_.sendMessage(WM_KEY_CAPTURE_MSG, 1);
        }
    });
}

void KeyEditingCommands::onKeyCaptureMessage(intptr_t start)
{
    // Any nonzero value starts the capture, not only 1.
    if (start != 0) {
        // The callback holds this object, so the capture has to be stopped before the object goes
        // away.
        capture_.startKeyCapture([this](const CapturedKey& key) { onCapturedKey(key); });
    } else {
        capture_.stopKeyCapture();
    }
}

void KeyEditingCommands::onCapturedKey(const CapturedKey& key)
{
    const std::optional<Target> target = activeKeyEditor();
    // The key is applied only when the editor accepts it; when captureKey returns false, the
    // assignment stays as it was.
    if (target && target->editor.captureKey(key)) applyAssignment();
}

std::optional<KeyEditingCommands::Target> KeyEditingCommands::activeKeyEditor() const
{
    CMovantisUSBDevice* device = window_.activeDevice();
    // Only keyboards qualify: when the active device is of another kind, the result is nullopt
    // before its page is looked at.
    auto* keyboard = dynamic_cast<CMovantisKeyboardDevice*>(device);
    if (keyboard == nullptr) return std::nullopt;
    CDevicePageUI* page = window_.deviceList().pageOf(device);
    CKeySetControlUI* editor = page != nullptr ? page->keyEditor() : nullptr;
    if (editor == nullptr) return std::nullopt;
    return Target{*keyboard, *page, *editor};
}

void KeyEditingCommands::selectKey(int keyNumber)
{
    // Only the key page opens a key in the key editor.
    CMovantisUSBDevice* device = window_.activeDevice();
    // A null device, or any page other than the key page, leaves the click unused.
    if (device != nullptr && device->CurrentPageType() == kKeyAssignmentPageType) device->SelectKey(keyNumber);
}

void KeyEditingCommands::applyAssignment()
{
    const std::optional<Target> target = activeKeyEditor();
    if (!target) return;
    const int key = target->device.SelectedKey(KeyLayer::First);
    // A negative selected key means no key is chosen on the first layer, so nothing is built or
    // written.
    if (key < 0) return;
    const KeyEntry entry = target->editor.buildAssignment();
    // When the device refuses the assignment, nothing is written and the edit state is left as it
    // was.
    if (!target->device.SetKeyAssignment(static_cast<size_t>(key), entry.assignment)) return;
    target->device.WriteCurrentKeys(0);
    // The profile file is not written yet: saving and cancelling stay open.
    window_.setEditState(false, false);
}

void KeyEditingCommands::restoreDefault()
{
    const std::optional<Target> target = activeKeyEditor();
    if (!target) return;
    // The editor is reset to the key's default first, so that applyAssignment builds and applies
    // that default.
    target->editor.showDefault();
    applyAssignment();
    // Saved as by the profile-save button.
    if (ui::Control* save = target->page.findControl(kProfileSaveButton)) {
        // A made-up click on the page's profile-save control runs whatever that control's own
        // route does. When the page has no such control, the default is applied but not saved.
        window_.dispatchNotify(ui::Notification{QStringLiteral("click"), save});
    }
    // This is set again after the save click, so the window ends in the same state that
    // applyAssignment sets, whatever the save route left.
    window_.setEditState(false, false);
}

void KeyEditingCommands::cancelEdit()
{
    const std::optional<Target> target = activeKeyEditor();
    if (!target) return;
    // Nothing is written to the device; only the editor's display and the window's edit state
    // change.
    target->editor.showCurrent();
    window_.setEditState(false, true);
}

void KeyEditingCommands::onListChosen(const ui::Notification& notification)
{
    const std::optional<Target> target = activeKeyEditor();
    if (!target || notification.sender == nullptr) return;
    const QString& list = notification.sender->name();
    // Both checks run on their own, and the assignment is applied afterwards for every list, these
    // two included.
    if (list == kFunctionList) target->editor.showChosenFunctionPage();
    if (list == kRepeatModeList) target->editor.showMacroRunsField();
    applyAssignment();
}

void KeyEditingCommands::onModifierChosen(const ui::Notification& notification)
{
    // Only the option that became chosen reports; one that was left says nothing.
    if (notification.wParam != 0) applyAssignment();
}

void KeyEditingCommands::onFieldLeft(const ui::Notification& notification)
{
    // Other notifications from a number field are ignored, so typing alone does not open the edit.
    if (!isFocusLost(notification)) return;
    // Number fields take effect only through key_butt_keysave, so this handler compares values and
    // never applies anything.
    const std::optional<Target> target = activeKeyEditor();
    // A changed number opens the edit, so that it can be applied or cancelled.
    if (target && target->editor.pendingAssignment() != target->editor.editedKey().assignment) {
        window_.setEditState(false, false);
    }
}

}  // namespace norvane

#pragma once

#include "editors/macro_page/macro_editor_host.h"

#include <QMenu>
#include <QPointer>

#include <array>
#include <cstdint>

namespace norvane {

namespace ui {
class Control;
class PopupMenu;
}  // namespace ui

class CDeviceHook;
class CMacroControlUI;
class CMainWnd;
class CMovantisKeyboardDevice;
class NotificationRouter;

// The main window's side of the macro editors on its device pages: it routes the editors'
// notifications, action menu choices and the input hook messages of a recording to the macro
// editor of the device shown, and serves the editors as their host (message boxes, file dialogs,
// the input hooks, and the key assignments of the device's profiles).
class MacroEditorBridge final : public MacroEditorHost {
public:
    static constexpr const char* kEditorName = "MacroControlItem";
    static constexpr const char* kActionMenu = "XML/Menus/macro_action_menu.xml";
    // Told when the keyboard cannot be taken for a recording.
    static constexpr const char* kKeyboardTakenTextKey = "macro_record_keyboard_taken_text";

    MacroEditorBridge(CMainWnd& window, CDeviceHook& hook);
    MacroEditorBridge(const MacroEditorBridge&) = delete;
    MacroEditorBridge& operator=(const MacroEditorBridge&) = delete;

    void addRoutes(NotificationRouter& router);
    // The hook messages of the four recording placements and the action menu's choices; false
    // for every other message.
    bool handleMessage(int message, intptr_t wParam, intptr_t lParam);
    // Ends a running recording: its device went away, another device was chosen, or the window
    // goes to the tray. No key stays taken.
    void endRecording();

    // The macro editor of the device shown, with this bridge as its host; null when there is none.
    CMacroControlUI* activeEditor();
    // The action menu while it is open.
    ui::PopupMenu* actionMenu() const { return actionMenuShown_ ? actionMenu_ : nullptr; }

    bool confirm(const QString& textKey) override;
    void notice(const QString& textKey) override;
    QString openMacroFile() override;
    QString saveMacroFile() override;
    bool startRecording(RecordPlacement placement) override;
    void stopRecording() override;
    bool macroInUse(std::size_t index) override;
    bool removeMacroAssignments(std::size_t index) override;
    void macroListChanged(MacroListChange change) override;

private:
    struct PlacementMessages {
        RecordPlacement placement;
        uint32_t keyboard = 0;
        uint32_t mouse = 0;
    };

    CMovantisKeyboardDevice* activeKeyboard() const;
    void openActionMenu(const ui::Control* row);
    QString macroFileDialog(bool save);

    CMainWnd& window_;
    CDeviceHook& hook_;
    std::array<PlacementMessages, 4> messages_;
    ui::PopupMenu* actionMenu_ = nullptr;
    QPointer<QMenu> actionMenuShown_;
};

}  // namespace norvane

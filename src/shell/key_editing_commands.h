#pragma once

#include "editors/key_capture.h"
#include "shell/notification_router.h"

#include <cstdint>
#include <optional>

namespace norvane {

class CDevicePageUI;
class CKeySetControlUI;
class CMainWnd;
class CMovantisKeyboardDevice;

// The main window's key-editing sequence on the active keyboard: a key chosen on the key page
// opens in the key editor; a choice in one of the editor's lists or modifier options, a key
// captured in its capture field and "key_butt_keysave" apply the edited assignment at once (key
// list, profile document and the keyboard's key table); "key_butt_keydefalut" restores the key's
// default and saves the profile; "key_butt_keycancel" shows the applied assignment again.
//
// Key capture runs while the capture field "keyset_keyboard_text_edit" has the focus: the field
// gaining the focus makes the window send itself WM_KEY_CAPTURE_MSG with 1, losing it with 0, and
// the window passes that message on to onKeyCaptureMessage, which starts and stops the capture
// source. Any source will do: the window's own key events, or a desktop-wide capture.
class KeyEditingCommands {
public:
    // The page type of the key page ("key_Op_tab"), on which a key chosen on the picture opens in
    // the key editor.
    static constexpr int kKeyAssignmentPageType = 2;

    KeyEditingCommands(CMainWnd& window, KeyCaptureSource& capture);

    void addRoutes(NotificationRouter& router);

    // WM_KEY_CAPTURE_MSG: wParam 1 starts the key capture, 0 ends it.
    void onKeyCaptureMessage(intptr_t start);
    // A key pressed while the capture runs: becomes the edited key's assignment and is applied.
    void onCapturedKey(const CapturedKey& key);
    // A key of the picture clicked ("key_" n): on the key page it opens in the key editor.
    void selectKey(int keyNumber);

private:
    struct Target {
        CMovantisKeyboardDevice& device;
        CDevicePageUI& page;
        CKeySetControlUI& editor;
    };
    // The active device when it is a keyboard whose page has a key editor.
    std::optional<Target> activeKeyEditor() const;

    void applyAssignment();
    void restoreDefault();
    void cancelEdit();
    void onListChosen(const ui::Notification& notification);
    void onModifierChosen(const ui::Notification& notification);
    void onFieldLeft(const ui::Notification& notification);

    CMainWnd& window_;
    KeyCaptureSource& capture_;
};

}  // namespace norvane

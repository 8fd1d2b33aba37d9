#pragma once

#include "ui/window.h"

namespace norvane {

// The message box through which the program tells and asks the user things: a title, a text
// (usually a text key of the language file) and "confirm_btn", with "cancel_btn" for questions.
class CMsgWnd : public ui::Window {
public:
    enum Layout {
        kNotice = 0,    // "confirm_btn" only
        kQuestion = 1,  // "confirm_btn" and "cancel_btn"
    };

    // Shows the box modal to the others and returns 1 when "confirm_btn" closed it, 0 when
    // "cancel_btn", "closebtn" or anything else did. A dpi other than the current one is set for
    // every window; one the windows do not accept logs "MSG_WND DPI SET ERROR" and 96 is used. A
    // box whose skin cannot be built is not shown and gives 0, as a refusal.
    static int showMessage(ui::Window* owner, const QString& title, const QString& text, int dpi, bool textIsKey, int layout);

    // The steps of showMessage before the box is shown: builds it, fills it and sets the dpi.
    ui::SkinResult prepare(ui::Window* owner, const QString& title, const QString& text, int dpi, bool textIsKey, int layout);

protected:
    void notify(const ui::Notification& notification) override;
};

}  // namespace norvane

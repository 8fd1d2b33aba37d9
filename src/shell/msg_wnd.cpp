/*
 * Builds and runs the program's modal message box. showMessage puts a box on the stack and has
 * prepare build the "XML_MSG" skin, fill the labels and set the dpi. It then centres the box and
 * runs it modally until notify closes it with 1 or 0.
 */
#include "shell/msg_wnd.h"

#include "shell/display_scale.h"
#include "shell/file_error.h"
#include "shell/interface_fonts.h"
#include "ui/control.h"

namespace norvane {

int CMsgWnd::showMessage(ui::Window* owner, const QString& title, const QString& text, int dpi, bool textIsKey, int layout)
{
    CMsgWnd box;
    const ui::SkinResult result = box.prepare(owner, title, text, dpi, textIsKey, layout);
    // A skin that cannot be built is reported and gives 0, so a failed question reads as a
    // refusal.
    if (!result.ok()) {
        reportSkinError(result);
        return 0;
    }
    box.centre();
    return box.runModal();
}

ui::SkinResult CMsgWnd::prepare(ui::Window* owner, const QString& title, const QString& text, int dpi, bool textIsKey, int layout)
{
    const ui::SkinResult result = create(QStringLiteral("XML_MSG"), QStringLiteral("msgwnd"), owner);
    if (!result.ok()) return result;
    applyInterfaceFonts(*this);

    // An empty title or text leaves the skin's own label text in place; the title is always set as
    // plain text, never as a key.
    if (ui::Control* titleLabel = findControl(QStringLiteral("MessageTitle")); titleLabel != nullptr && !title.isEmpty()) {
        titleLabel->setTextIsKey(false);
        titleLabel->setText(title);
    }
    if (ui::Control* textLabel = findControl(QStringLiteral("MessageText")); textLabel != nullptr && !text.isEmpty()) {
        textLabel->setTextIsKey(textIsKey);
        textLabel->setText(text);
    }
    // The comparison skips the change for every window when the caller passes the current dpi.
    if (dpi != this->dpi()) setGlobalDpi(acceptedDpiOr96(dpi, "MSG_WND DPI SET ERROR"));
    if (ui::Control* confirm = findControl(QStringLiteral("confirm_btn"))) confirm->setVisible(true);
    // Any layout other than kQuestion hides the cancel button.
    if (ui::Control* cancel = findControl(QStringLiteral("cancel_btn"))) cancel->setVisible(layout == kQuestion);
    return result;
}

void CMsgWnd::notify(const ui::Notification& notification)
{
    // Only clicks count. Names match regardless of case, and other buttons leave the box open.
    if (notification.type != u"click" || notification.sender == nullptr) return;
    const QString& name = notification.sender->name();
    if (name.compare(u"confirm_btn", Qt::CaseInsensitive) == 0) {
        close(1);
    } else if (name.compare(u"cancel_btn", Qt::CaseInsensitive) == 0 || name.compare(u"closebtn", Qt::CaseInsensitive) == 0) {
        close(0);
    }
}

}  // namespace norvane

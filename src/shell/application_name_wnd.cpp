/*
 * Asks for an application name in a modal window. ask builds the window with prepare, centres it,
 * runs it modally and returns the trimmed field text only when the window closed with code 1.
 * notify closes with 1 on confirm when the field is not blank, and with 0 on cancel or the close
 * button. Without prepare there is no field, so fieldText gives an empty string.
 */
#include "shell/application_name_wnd.h"

#include "shell/display_scale.h"
#include "shell/file_error.h"
#include "shell/interface_fonts.h"
#include "ui/control.h"

namespace norvane {
namespace {

// prepare, fieldText and the confirm check all read this one field.
const QString kNameField = QStringLiteral("app_link_name_edit");

}  // namespace

std::optional<QString> CApplicationNameWnd::ask(ui::Window* owner, int dpi, const QString& name)
{
    // The window lives on the stack for the whole modal run.
    CApplicationNameWnd question;
    const ui::SkinResult result = question.prepare(owner, dpi, name);
    if (!result.ok()) {
        reportSkinError(result);
        return std::nullopt;
    }
    question.centre();
    // Any close code but 1, including the 0 of cancel or close, means nothing was confirmed.
    if (question.runModal() != 1) return std::nullopt;
    return question.fieldText();
}

ui::SkinResult CApplicationNameWnd::prepare(ui::Window* owner, int dpi, const QString& name)
{
    const ui::SkinResult result = create(QStringLiteral("XML_APP_LINK"), QStringLiteral("applinkwnd"), owner);
    if (!result.ok()) return result;
    applyInterfaceFonts(*this);
    // Only a dpi that differs from the window's own changes the global dpi.
    if (dpi != this->dpi()) setGlobalDpi(acceptedDpiOr96(dpi, "APP_LINK_WND DPI SET ERROR"));
    if (ui::Control* field = findControl(kNameField)) field->setText(name);
    return result;
}

QString CApplicationNameWnd::fieldText() const
{
    const ui::Control* field = findControl(kNameField);
    // Trimming makes a field of spaces count as blank, so confirm ignores it.
    return field != nullptr ? field->text().trimmed() : QString();
}

void CApplicationNameWnd::notify(const ui::Notification& notification)
{
    if (notification.type != u"click" || notification.sender == nullptr) return;
    const QString& name = notification.sender->name();
    if (name.compare(u"confirm_btn", Qt::CaseInsensitive) == 0) {
        // A blank name links nothing: the question stays until there is one or the user cancels.
        if (!fieldText().isEmpty()) close(1);
    } else if (name.compare(u"cancel_btn", Qt::CaseInsensitive) == 0 || name.compare(u"closebtn", Qt::CaseInsensitive) == 0) {
        close(0);
    }
}

}  // namespace norvane

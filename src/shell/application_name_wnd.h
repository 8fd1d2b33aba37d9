#pragma once

#include "ui/window.h"

#include <optional>

namespace norvane {

// The question for the name of an application to link the profile shown to, for an application
// that has no window now: a title, a hint, the field "app_link_name_edit", "confirm_btn" and
// "cancel_btn".
class CApplicationNameWnd : public ui::Window {
public:
    // Shows the question modal to the owner at the dpi (with `name` in the field) and returns the
    // name the user confirmed, trimmed; nothing when the user cancels or the skin cannot be built.
    static std::optional<QString> ask(ui::Window* owner, int dpi, const QString& name);

    // The steps of ask before the window is shown.
    ui::SkinResult prepare(ui::Window* owner, int dpi, const QString& name);
    QString fieldText() const;

protected:
    void notify(const ui::Notification& notification) override;
};

}  // namespace norvane

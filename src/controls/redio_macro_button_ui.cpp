/*
 * Takes "redioimage" itself and keeps it only when empty or parseable as an image string; every
 * other attribute goes to the button.
 */
#include "controls/redio_macro_button_ui.h"

#include "ui/attribute_values.h"

namespace norvane {

bool CRedioMacroButtonUI::setAttribute(const QString& name, const QString& value)
{
    if (name != u"redioimage") return ui::Button::setAttribute(name, value);
    if (!value.isEmpty() && !ui::parseImageString(value)) return false;
    redioImage_ = value;
    return true;
}

}  // namespace norvane

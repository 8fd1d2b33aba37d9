/*
 * Turns mouse enter and leave into "msenter" and "msleave" notifications with the hot state and a
 * repaint; every other event goes to the base button.
 */
#include "controls/hover_button.h"

#include <QWidget>

namespace norvane {

void HoverButton::handleEvent(ui::ControlEvent& event)
{
    if (event.type == ui::ControlEvent::Type::MouseEnter) {
        if (widget() == nullptr || !widget()->isEnabled()) return;
        hot_ = true;
        sendNotify(QStringLiteral("msenter"));
        invalidate();
        return;
    }
    if (event.type == ui::ControlEvent::Type::MouseLeave) {
        hot_ = false;
        sendNotify(QStringLiteral("msleave"));
        invalidate();
        return;
    }
    ui::Button::handleEvent(event);
}

}  // namespace norvane

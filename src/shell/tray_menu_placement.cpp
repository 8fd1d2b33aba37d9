/*
 * Picks the tray menu's anchor point and the corner placed on it, from the edge where the
 * available area falls short of the screen.
 */
#include "shell/tray_menu_placement.h"

#include <QMenu>

#include "ui/popup_menu.h"

namespace norvane {

MenuPlacement trayMenuPlacement(QPoint cursor, const QRect& screen, const QRect& available)
{
    using namespace ui;
    if (available.top() > screen.top()) {
        // Top panel: the menu hangs from one pixel below the panel, at the cursor's x.
        return {QPoint(cursor.x(), available.top() + 1), kMenuAlignRight | kMenuAlignTop};
    }
    if (available.left() > screen.left()) {
        return {QPoint(available.left() + 1, cursor.y()), kMenuAlignLeft | kMenuAlignBottom};
    }
    if (available.bottom() < screen.bottom()) {
        // Bottom panel: the point is 20 pixels above the row just past the available area; for
        // example, an available bottom of 1039 gives y 1020.
        return {QPoint(cursor.x(), available.bottom() + 1 - 20), kMenuAlignRight | kMenuAlignBottom};
    }
    if (available.right() < screen.right()) {
        return {QPoint(available.right(), cursor.y()), kMenuAlignRight | kMenuAlignBottom};
    }
    return {cursor, kMenuAlignLeft | kMenuAlignTop};
}

}  // namespace norvane

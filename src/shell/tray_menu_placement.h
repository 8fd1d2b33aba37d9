#pragma once

#include <QPoint>
#include <QRect>

namespace norvane {

// Where the tray menu opens and which of its corners sits there (the popup menu's alignment
// flags), so that it opens away from the desktop's panel.
struct MenuPlacement {
    QPoint position;
    int alignment = 0;
};

// cursor: where the tray icon was clicked; screen: the whole screen; available: the screen
// without its panels. The panel is taken to be on the first edge, in the order top, left, bottom,
// right, where the available area stops short of the screen; without one the menu opens with its
// top left corner at the cursor.
MenuPlacement trayMenuPlacement(QPoint cursor, const QRect& screen, const QRect& available);

}  // namespace norvane

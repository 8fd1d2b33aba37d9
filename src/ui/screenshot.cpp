/*
 * Grabs the window's widget into a pixmap and writes it as a PNG. A null grab or a failed save
 * returns false.
 */
#include "ui/screenshot.h"

#include "ui/window.h"

#include <QPixmap>
#include <QWidget>

namespace norvane::ui {

bool saveWindowImage(const Window& window, const QString& path)
{
    QWidget* widget = window.widget();
    if (widget == nullptr) return false;
    const QPixmap image = widget->grab();
    return !image.isNull() && image.save(path, "PNG");
}

}  // namespace norvane::ui

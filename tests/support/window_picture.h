#pragma once

// Saving a window of the picture programs as it is drawn.
#include "ui/screenshot.h"
#include "ui/window.h"

#include <QString>

#include <cstdio>

namespace norvane::screenshots {

// Saves folder/name.png and says so, with the window's size; false when it was not made.
inline bool saveWindowPicture(const ui::Window& window, const QString& folder, const QString& name)
{
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    const bool saved = ui::saveWindowImage(window, path);
    std::printf("%s %s (%dx%d)\n", saved ? "saved" : "FAILED", path.toStdString().c_str(), window.geometry().width(),
                window.geometry().height());
    return saved;
}

}  // namespace norvane::screenshots

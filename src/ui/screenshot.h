#pragma once

#include <QString>

namespace norvane::ui {

class Window;

// Saves what the window shows as a PNG file; false when the window has no widget or the file
// cannot be written.
bool saveWindowImage(const Window& window, const QString& path);

}  // namespace norvane::ui

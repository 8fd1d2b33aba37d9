#pragma once

#include <QString>

#include <string>

namespace norvane {

// Saves "macro-page-empty-<dpi>dpi.png", "macro-page-<dpi>dpi.png" and "macro-page-menu-<dpi>dpi.png"
// into the folder: the macro page without macros, with a recorded macro, and with its action menu open. False when a picture was not made.
bool shootMacroPage(int dpi, const std::string& programFolder, const QString& folder);

}  // namespace norvane

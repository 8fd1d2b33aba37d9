#pragma once

#include <QString>

namespace norvane {

namespace ui {
class Window;
}

inline constexpr const char* kInterfaceFontFamily = "Golos Text DemiBold";
// The file of the program's Font folder that brings the interface face.
inline constexpr const char* kInterfaceFontFile = "Golos-Text_DemiBold.ttf";

// The family to use when "Golos Text DemiBold" is missing: what the program's interface font file
// provides instead (a stand-in installed under its name).
void setInterfaceFontFallback(const QString& family);

// The face the interface is drawn in: "Golos Text DemiBold" when the desktop or the program's
// Font folder provides it, otherwise the fallback family, otherwise the desktop's general font.
QString interfaceFontFamily();

// Replaces the window's fonts with the interface font table: the default font and fonts 0 and 2
// to 11 regular, font 1 underlined, font 50 bold, all at 12 pixels.
void applyInterfaceFonts(ui::Window& window);

}  // namespace norvane

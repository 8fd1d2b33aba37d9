#pragma once

#include <QSize>

#include <string_view>

namespace norvane {

inline constexpr int kDefaultDpi = 96;

// The dpi the program uses on a monitor of this size: 144 on a monitor wider than 1500 and
// higher than 960 pixels, 96 on any other.
int displayDpiForMonitor(QSize monitor);

// The dpi when it is one the windows accept; otherwise logs errorLine and gives 96.
int acceptedDpiOr96(int dpi, std::string_view errorLine);

}  // namespace norvane

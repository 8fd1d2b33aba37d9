/*
 * Picks the program's dpi from the monitor size, and falls back to 96 for any dpi the windows
 * reject.
 */
#include "shell/display_scale.h"

#include "platform/debug_log.h"
#include "ui/window.h"

namespace norvane {

int displayDpiForMonitor(QSize monitor)
{
    return monitor.width() > 1500 && monitor.height() > 960 ? 144 : kDefaultDpi;
}

int acceptedDpiOr96(int dpi, std::string_view errorLine)
{
    if (ui::isAcceptedDpi(dpi)) return dpi;
    debugLog(errorLine);
    return kDefaultDpi;
}

}  // namespace norvane

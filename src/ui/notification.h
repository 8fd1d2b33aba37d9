#pragma once

#include <QString>

#include <cstdint>

namespace norvane::ui {

class Control;

// One notification of a control to its window's notify handler, always on the UI thread. The
// sender is valid for the duration of the handler.
//
// Types sent by the layer: "click", "selectchanged", "itemselect", "itemclick", "itemactivate",
// "valuechanged", "movevaluechanged", "textchanged", "setfocus", "killfocus", "return", "menu",
// "colorchanged", "timer" (wParam = timer id), "windowinit" and "windowsize" (sender: the root).
// Custom controls send their own ("dbclick", "click_select_end", "msenter", "msleave") through
// Control::sendNotify.
struct Notification {
    QString type;
    Control* sender = nullptr;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
};

}  // namespace norvane::ui

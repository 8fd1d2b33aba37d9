#pragma once

#include "platform/event.h"
#include "ui/window.h"

#include <cstdint>

namespace norvane {

// A send from a worker thread to a window of this program that also ends when the worker's stop
// event is set. The window can then stop the worker at any moment, even while it is about to
// send: a plain blocking send started just after the window released the pending ones would wait
// for a window that is itself waiting for the worker. True when the window handled the message.
bool sendUnlessStopped(ui::WindowId window, int message, intptr_t wParam, intptr_t lParam, Event& stop);

}  // namespace norvane

/*
 * Derives one attention value from the window's activation and hover events and hands it to the
 * observer on every event that sets it, whether it changed or not. Deactivation clears it even
 * while the mouse is still over the window, until the next Enter.
 */
#include "shell/window_attention.h"

#include <QEvent>

namespace norvane {

WindowAttention::WindowAttention(Observer observer) : observer_(std::move(observer)) {}

void WindowAttention::watch(QObject* widget)
{
    if (widget != nullptr) widget->installEventFilter(this);
}

void WindowAttention::activated(bool active)
{
    windowActive_ = active;
    setAttention(active);
}

void WindowAttention::hovered(bool over)
{
    // An active window has the user's attention anyway.
    if (!windowActive_) setAttention(over);
}

bool WindowAttention::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        activated(true);
        break;
    case QEvent::WindowDeactivate:
        activated(false);
        break;
    case QEvent::Enter:
        hovered(true);
        break;
    case QEvent::Leave:
        hovered(false);
        break;
    default:
        break;
    }
    // Returning false leaves every watched event to the widget itself.
    return false;
}

void WindowAttention::setAttention(bool attention)
{
    attention_ = attention;
    if (observer_) observer_(attention);
}

}  // namespace norvane

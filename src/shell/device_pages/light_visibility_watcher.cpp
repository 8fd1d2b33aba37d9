/*
 * Counts each show or hide of a watched widget, then calls the handler.
 */
#include "shell/device_pages/light_visibility_watcher.h"

#include <QEvent>
#include <QWidget>

namespace norvane {

void LightVisibilityWatcher::watch(QWidget& widget)
{
    widget.installEventFilter(this);
}

bool LightVisibilityWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        ++changes_;
        if (handler_) handler_();
    }
    // The base filter returns false, so the widget still gets the event.
    return QObject::eventFilter(watched, event);
}

}  // namespace norvane

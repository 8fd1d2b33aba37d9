#include "shell/window_key_capture.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace norvane {

WindowKeyCapture::~WindowKeyCapture()
{
    stopKeyCapture();
}

bool WindowKeyCapture::startKeyCapture(KeyHandler handler)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || !handler) return false;
    if (!handler_) application->installEventFilter(this);
    handler_ = std::move(handler);
    return true;
}

void WindowKeyCapture::stopKeyCapture()
{
    if (!handler_) return;
    handler_ = {};
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

bool WindowKeyCapture::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat()) return true;
        const std::optional<CapturedKey> captured = capturedKeyOfX11Keycode(key->nativeScanCode());
        // The handler may end the capture (the focus can move while it applies the key).
        if (captured) {
            const KeyHandler handler = handler_;
            handler(*captured);
        }
        return true;
    }
    case QEvent::ShortcutOverride:
        // Taken as a key press, not as a shortcut of some control.
        event->accept();
        return true;
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

}  // namespace norvane

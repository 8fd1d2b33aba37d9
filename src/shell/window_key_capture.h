#pragma once

#include "editors/key_capture.h"

#include <QObject>

namespace norvane {

// Key capture inside the program's own windows: while it runs, every key pressed in a window of
// the program goes to the handler and to no control. Keys are known by the native scan code of
// Qt's key events, which on X11 (and XWayland and Wayland) is the X11 key code of the key. It
// needs no desktop-wide input access, so it also serves sessions where such access is missing.
class WindowKeyCapture : public QObject, public KeyCaptureSource {
public:
    ~WindowKeyCapture() override;

    bool startKeyCapture(KeyHandler handler) override;
    void stopKeyCapture() override;
    bool isCapturing() const { return static_cast<bool>(handler_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyHandler handler_;
};

}  // namespace norvane

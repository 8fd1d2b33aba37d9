#pragma once

#include "editors/input_hooks/desktop_input.h"

#include <QObject>

namespace norvane {

// The desktop input of a session that lets no program observe the desktop (Wayland, or no X
// display): the keys and buttons that reach this program's own windows, seen by an event filter
// of the application. Taken keys reach no widget, except the lock keys; nothing is grabbed.
class FocusedWindowInput final : public QObject, public DesktopInput {
public:
    explicit FocusedWindowInput(DesktopInputSink& sink) : sink_(sink) {}
    ~FocusedWindowInput() override;

    CaptureScope scope() const override { return CaptureScope::FocusedWindow; }
    bool takeKeys() override;
    void releaseKeys() override;
    void watchButtons(bool watch) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateFilter();

    DesktopInputSink& sink_;
    bool keysTaken_ = false;
    bool buttonsWatched_ = false;
    bool filtering_ = false;
};

}  // namespace norvane

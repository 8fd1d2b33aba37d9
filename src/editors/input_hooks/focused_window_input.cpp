#include "editors/input_hooks/focused_window_input.h"

#include "editors/evdev_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <optional>

namespace norvane {
namespace {

// X11 and Wayland both give a key's XKB key code as its native scan code: the evdev code + 8.
constexpr quint32 kXkbKeycodeOffset = 8;

InputKeyEvent inputKeyOf(const QKeyEvent& event)
{
    const quint32 native = event.nativeScanCode();
    InputKeyEvent input;
    input.evdevCode = native >= kXkbKeycodeOffset && native - kXkbKeycodeOffset <= 0xFFFF
        ? static_cast<uint16_t>(native - kXkbKeycodeOffset)
        : 0;
    input.pressed = event.type() == QEvent::KeyPress;
    input.timeMs = static_cast<uint32_t>(event.timestamp());
    return input;
}

std::optional<MouseButton> buttonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    case Qt::BackButton: return MouseButton::Back;
    case Qt::ForwardButton: return MouseButton::Forward;
    default: return std::nullopt;
    }
}

bool passesThrough(const QKeyEvent& event)
{
    return isLockKey(desktopKeyFromEvdev(inputKeyOf(event).evdevCode).virtualKey);
}

}  // namespace

FocusedWindowInput::~FocusedWindowInput()
{
    keysTaken_ = buttonsWatched_ = false;
    updateFilter();
}

bool FocusedWindowInput::takeKeys()
{
    keysTaken_ = true;
    updateFilter();
    return true;
}

void FocusedWindowInput::releaseKeys()
{
    keysTaken_ = false;
    updateFilter();
}

void FocusedWindowInput::watchButtons(bool watch)
{
    buttonsWatched_ = watch;
    updateFilter();
}

void FocusedWindowInput::updateFilter()
{
    QCoreApplication* application = QCoreApplication::instance();
    const bool wanted = (keysTaken_ || buttonsWatched_) && application != nullptr;
    if (wanted == filtering_) return;
    if (wanted) {
        application->installEventFilter(this);
    } else if (application != nullptr) {
        application->removeEventFilter(this);
    }
    filtering_ = wanted;
}

bool FocusedWindowInput::eventFilter(QObject* watched, QEvent* event)
{
    // A key or button from the desktop reaches the top-level QWindow first and is then passed on
    // to the widgets; taking it there sees each event once.
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Claimed here, a taken key triggers no shortcut on its way to the window.
        if (!keysTaken_ || passesThrough(static_cast<QKeyEvent&>(*event))) return false;
        event->accept();
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!keysTaken_ || !watched->isWindowType()) return false;
        const bool passes = sink_.onKey(inputKeyOf(static_cast<QKeyEvent&>(*event)));
        if (passes) return false;
        event->accept();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        if (!buttonsWatched_ || !watched->isWindowType()) return false;
        const auto& mouse = static_cast<QMouseEvent&>(*event);
        if (const std::optional<MouseButton> button = buttonOf(mouse.button())) {
            const QPoint global = mouse.globalPosition().toPoint();
            sink_.onButton({*button, event->type() == QEvent::MouseButtonPress, global.x(), global.y()});
        }
        return false;
    }
    default:
        return false;
    }
}

}  // namespace norvane

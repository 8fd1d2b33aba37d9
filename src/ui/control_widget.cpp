/*
 * Bridges a Qt widget to a Control. Each Qt input handler copies the fields it needs into a
 * ControlEvent, hands it to the control's handleEvent, and passes the event's accepted flag back
 * to Qt, so events the control leaves unaccepted go on to the parent widget. Painting and resizing
 * are forwarded to the control's paint and layoutChildren. An application-wide event filter,
 * created on first use, records whether the last input was a key press or a pointer press.
 * Focus-in reads that record to decide whether the focus is drawn, and focus-out clears it, except
 * when the focus moves because a window or popup came or went. After forgetControl, every handler
 * does nothing.
 */
#include "ui/control_widget.h"

#include "ui/control.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

namespace norvane::ui {
namespace {

// Positions are rounded to whole pixels by toPoint. button() is the button that caused the event
// and buttons() is the set held down, so on a move button() is Qt::NoButton.
ControlEvent mouseEvent(ControlEvent::Type type, QMouseEvent* event)
{
    ControlEvent result;
    result.type = type;
    result.pos = event->position().toPoint();
    result.globalPos = event->globalPosition().toPoint();
    result.button = event->button();
    result.buttons = event->buttons();
    result.modifiers = event->modifiers();
    return result;
}

// Focus that moves because a window or a popup menu comes and goes returns to where it was, and
// keeps how it was shown.
bool keepsFocusLook(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// Whether the person last used the keyboard or the mouse. The focus is shown only after the
// keyboard, whatever moved it there: Tab, or Qt passing it on from a control that was hidden or
// disabled (which Qt reports as Tab too).
class InputModality : public QObject {
public:
    static bool keyboard()
    {
        // QPointer becomes null when the watcher is destroyed along with the application, so a
        // later call under a new application creates a fresh one. Before any QCoreApplication
        // exists, nothing is created and the answer is false.
        static QPointer<InputModality> watcher;
        if (watcher == nullptr && QCoreApplication::instance() != nullptr) watcher = new InputModality;
        return watcher != nullptr && watcher->keyboard_;
    }

private:
    // Parented to the application so it is deleted with it; a filter installed on the application
    // sees the events of every object.
    InputModality() : QObject(QCoreApplication::instance()) { QCoreApplication::instance()->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            keyboard_ = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            keyboard_ = false;
            break;
        default:
            break;
        }
        // Only observes: every event continues to its receiver unchanged.
        return false;
    }

    bool keyboard_ = false;
};

}  // namespace

ControlWidget::ControlWidget(Control* control) : control_(control)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Creating the watcher here means a key press made before any focus change is already
    // recorded.
    InputModality::keyboard();  // starts watching the input before any focus arrives
}

bool ControlWidget::deliver(ControlEvent& event)
{
    // Null after forgetControl; the event then counts as not accepted.
    if (control_ == nullptr) return false;
    control_->handleEvent(event);
    return event.accepted;
}

void ControlWidget::paintEvent(QPaintEvent*)
{
    if (control_ == nullptr) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    control_->paint(painter);
}

void ControlWidget::resizeEvent(QResizeEvent*)
{
    if (control_ != nullptr) control_->layoutChildren();
}

void ControlWidget::setKeyboardFocus(bool fromKeyboard)
{
    // Repaints only when the flag really changes.
    if (keyboardFocus_ == fromKeyboard) return;
    keyboardFocus_ = fromKeyboard;
    update();
}

void ControlWidget::mousePressEvent(QMouseEvent* event)
{
    ControlEvent controlEvent = mouseEvent(ControlEvent::Type::ButtonDown, event);
    event->setAccepted(deliver(controlEvent));
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    ControlEvent controlEvent = mouseEvent(ControlEvent::Type::ButtonUp, event);
    event->setAccepted(deliver(controlEvent));
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    ControlEvent controlEvent = mouseEvent(ControlEvent::Type::DoubleClick, event);
    event->setAccepted(deliver(controlEvent));
}

void ControlWidget::mouseMoveEvent(QMouseEvent* event)
{
    ControlEvent controlEvent = mouseEvent(ControlEvent::Type::MouseMove, event);
    event->setAccepted(deliver(controlEvent));
}

void ControlWidget::enterEvent(QEnterEvent* event)
{
    ControlEvent controlEvent;
    controlEvent.type = ControlEvent::Type::MouseEnter;
    controlEvent.pos = event->position().toPoint();
    controlEvent.globalPos = event->globalPosition().toPoint();
    // Enter and leave are delivered for their effect only; whether the control accepts them is not
    // reported to Qt.
    deliver(controlEvent);
}

void ControlWidget::leaveEvent(QEvent*)
{
    ControlEvent controlEvent;
    controlEvent.type = ControlEvent::Type::MouseLeave;
    deliver(controlEvent);
}

void ControlWidget::contextMenuEvent(QContextMenuEvent* event)
{
    ControlEvent controlEvent;
    controlEvent.type = ControlEvent::Type::ContextMenu;
    controlEvent.pos = event->pos();
    controlEvent.globalPos = event->globalPos();
    controlEvent.modifiers = event->modifiers();
    event->setAccepted(deliver(controlEvent));
}

void ControlWidget::keyPressEvent(QKeyEvent* event)
{
    ControlEvent controlEvent;
    controlEvent.type = ControlEvent::Type::KeyDown;
    controlEvent.key = event->key();
    controlEvent.autoRepeat = event->isAutoRepeat();
    controlEvent.modifiers = event->modifiers();
    event->setAccepted(deliver(controlEvent));
}

void ControlWidget::wheelEvent(QWheelEvent* event)
{
    ControlEvent controlEvent;
    controlEvent.type = ControlEvent::Type::Wheel;
    controlEvent.pos = event->position().toPoint();
    controlEvent.globalPos = event->globalPosition().toPoint();
    // Only the vertical angle delta is passed on, in eighths of a degree, so one notch of a common
    // wheel is 120. Horizontal scrolling is dropped.
    controlEvent.wheelDelta = event->angleDelta().y();
    controlEvent.modifiers = event->modifiers();
    event->setAccepted(deliver(controlEvent));
}

void ControlWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // A Tab after a key press shows the focus, and a click shows none. Activation of a window or
    // popup leaves the previous look as it was.
    if (!keepsFocusLook(event->reason())) setKeyboardFocus(InputModality::keyboard());
    ControlEvent controlEvent;
    controlEvent.type = ControlEvent::Type::SetFocus;
    deliver(controlEvent);
}

void ControlWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Losing focus to a window switch or popup keeps the flag, so the focus look comes back
    // unchanged when focus returns.
    if (!keepsFocusLook(event->reason())) setKeyboardFocus(false);
    ControlEvent controlEvent;
    controlEvent.type = ControlEvent::Type::KillFocus;
    deliver(controlEvent);
}

}  // namespace norvane::ui

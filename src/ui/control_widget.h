#pragma once

#include <QWidget>

namespace norvane::ui {

class Control;

// The widget behind every control: it paints through the control's paint steps and turns Qt's
// input events into ControlEvents. Native editors (line edit, combo box) sit inside it.
class ControlWidget : public QWidget {
public:
    explicit ControlWidget(Control* control);
    Control* control() const { return control_; }
    void forgetControl() { control_ = nullptr; }
    // The focus is shown only while it came with the keyboard in use, as a browser shows it. A
    // click in the window gives the focus to the window itself, which ends it.
    bool showsKeyboardFocus() const { return keyboardFocus_ && hasFocus(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool deliver(struct ControlEvent& event);
    void setKeyboardFocus(bool fromKeyboard);

    Control* control_;
    bool keyboardFocus_ = false;
};

}  // namespace norvane::ui

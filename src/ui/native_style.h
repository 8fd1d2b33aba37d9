#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <QObject>

class QWidget;

namespace norvane::ui {

class Control;

// "rgba(r,g,b,a)" for style sheets of the native editors.
QString cssColor(uint32_t argb);

// Gives a native editor of a control its font and style sheet. Nothing is done for a control that
// is not in a window yet (attaching it refreshes it), nor for what has not changed: a style sheet
// is costly to apply, and controls refresh on every font, colour and dpi change.
void applyNativeLook(const Control& control, QWidget& editor, const QString& styleSheet);

// Passes the focus changes and key presses of a native editor on to its control: "setfocus" and
// "killfocus" notifications, and keys to `onKey` (which returns true to consume the key).
class EditorEvents : public QObject {
public:
    EditorEvents(Control* control, QObject* editor, std::function<bool(int key)> onKey = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Control* control_;
    std::function<bool(int key)> onKey_;
};

}  // namespace norvane::ui

#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <QObject>

namespace norvane::ui {

class Control;

// "rgba(r,g,b,a)" for style sheets of the native editors.
QString cssColor(uint32_t argb);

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

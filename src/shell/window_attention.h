#pragma once

#include <QObject>

#include <functional>

namespace norvane {

// Whether the user attends to the main window: it is active, or (while it is not) the mouse is
// over it. Watches the window's widget and reports every change of the value it derives.
class WindowAttention : public QObject {
public:
    using Observer = std::function<void(bool attention)>;

    explicit WindowAttention(Observer observer);

    // Starts watching the widget (a window's top-level widget).
    void watch(QObject* widget);

    // The window became active (1) or inactive (0); the mouse came over it or left it.
    void activated(bool active);
    void hovered(bool over);

    bool windowActive() const { return windowActive_; }
    bool attention() const { return attention_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setAttention(bool attention);

    Observer observer_;
    bool windowActive_ = false;
    bool attention_ = false;
};

}  // namespace norvane

#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace norvane {

// Watches the widgets of a page's light controls and calls its handler whenever one of them was
// shown or hidden, itself or with a container or window around it (Qt tells every widget whose
// visibility changes, down the whole tree).
class LightVisibilityWatcher : public QObject {
public:
    void watch(QWidget& widget);
    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> handler_;
};

}  // namespace norvane

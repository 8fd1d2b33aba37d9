#pragma once

#include <QObject>

#include <cstdint>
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
    // Counts the visibility changes seen, so that what was learnt of the widgets' visibility can be
    // kept until the next change.
    uint64_t changes() const { return changes_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> handler_;
    uint64_t changes_ = 0;
};

}  // namespace norvane

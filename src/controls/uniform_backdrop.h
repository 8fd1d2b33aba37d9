#pragma once

#include <QObject>
#include <QPointer>
#include <QRgb>

#include <functional>
#include <optional>

class QWidget;

namespace norvane {

// The single opaque colour a widget's parent paints under it, when that is all that shows there
// (no sibling below it overlaps it). A widget that has one paints it itself first: it is then
// marked opaque, and Qt no longer repaints the parent (and everything behind it) whenever the
// widget alone changes. The colour is found again, after the widget or its parent moved, resized
// or was shown; until then the widget is not opaque and Qt paints what lies under it, as usual.
class UniformBackdrop : public QObject {
public:
    // Watches the widget, and calls `changed` whenever the colour comes or goes.
    void watch(QWidget& widget, std::function<void()> changed);
    std::optional<QRgb> colour() const { return colour_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void forget();
    void find();
    void watchParent();

    QPointer<QWidget> widget_;
    QPointer<QWidget> parent_;
    std::function<void()> changed_;
    std::optional<QRgb> colour_;
    bool findPending_ = false;
};

// The colour of `area` of what `parent` paints itself (children, and what lies behind it, left
// out), when that is one opaque colour.
std::optional<QRgb> uniformColourPainted(QWidget& parent, const QRect& area, qreal pixelRatio);

}  // namespace norvane

#pragma once

#include <QImage>
#include <QRgb>
#include <QWidget>

#include <optional>
#include <vector>

namespace norvane {

class CDeviceKeyButtonUI;

// The keys of a panel drawn in one go. Many times a second while the keyboard lights, every key
// changes its light; painted by their own widgets, each key would cost a paint event, a painter
// and its clipping of its own. This widget lies over the keys and holds a picture of all of them:
// a key that changed is drawn into the picture (by the key's own painting) and the layer shows the
// changed places, all in one paint event. The keys keep their widgets under it for the mouse,
// which the layer lets through.
//
// The layer covers the keys only while the panel paints one plain colour around and under them,
// no two shown keys overlap and no other control of the panel reaches among them; otherwise it
// stands aside and every key paints itself.
class KeyPictureLayer : public QWidget {
public:
    // A child of the panel's widget, over the keys.
    explicit KeyPictureLayer(QWidget& panel);

    void addKey(CDeviceKeyButtonUI& key);
    void removeKey(CDeviceKeyButtonUI& key);
    // A control joined the panel: the layer stays on top, and looks at its place again.
    void childAdded();
    // The panel's own look may have changed.
    void panelChanged() { arrangeLater(); }

    // Draws the key again if the layer covers it; false when it does not (the key then repaints
    // its own widget).
    bool keyChanged(CDeviceKeyButtonUI& key);
    bool coversKeys() const { return backdrop_.has_value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void arrangeLater();
    void arrange();
    void standAside();
    bool keysStandApart(const std::vector<QRect>& places, const QRect& bounds) const;
    void drawChangedKeys();
    void drawKey(QPainter& painter, CDeviceKeyButtonUI& key);

    std::vector<CDeviceKeyButtonUI*> keys_;
    // The keys to draw into the picture before it is shown next; all of them after a change of
    // place, size or backdrop.
    std::vector<CDeviceKeyButtonUI*> changed_;
    bool allChanged_ = true;
    // The places of the keys changed since the layer was last painted, and what lies between.
    QRect changedBounds_;
    std::optional<QRgb> backdrop_;
    QImage picture_;
    bool arrangePending_ = false;
};

}  // namespace norvane

#pragma once

#include "controls/key_light_pixels.h"

#include <QImage>
#include <QRgb>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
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
// A key whose light changes again while the rest of its look stays is not painted again: its lit
// pixels are kept (KeyLightPixels) and the new light is laid into the picture from them.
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
    // Lays the key's light into the picture from its kept pixels; false when the key must be painted.
    bool drawKeyLight(CDeviceKeyButtonUI& key);
    struct DrawnKey;
    void keepKeyLight(QPainter& painter, CDeviceKeyButtonUI& key, DrawnKey& drawn);
    // Paints the key into the picture, by its own painting or by `paintKey` at the key's origin.
    void drawKey(QPainter& painter, CDeviceKeyButtonUI& key, const std::function<void(QPainter&)>& paintKey = {});
    QRect pictureArea(const CDeviceKeyButtonUI& key) const;

    std::vector<CDeviceKeyButtonUI*> keys_;
    // The keys to draw into the picture before it is shown next; all of them after a change of
    // place, size or backdrop.
    std::vector<CDeviceKeyButtonUI*> changed_;
    bool allChanged_ = true;
    // Everything is drawn anew: the backdrop and every key, painted.
    bool pictureStale_ = true;
    // Per key drawn into the picture: the look it was drawn in and, once its light changed within
    // that look, its lit pixels.
    struct DrawnKey {
        std::optional<uint64_t> lookGeneration;
        std::unique_ptr<KeyLightPixels> light;
    };
    std::unordered_map<const CDeviceKeyButtonUI*, DrawnKey> drawn_;
    // The places of the keys changed since the layer was last painted, and what lies between.
    QRect changedBounds_;
    std::optional<QRgb> backdrop_;
    QImage picture_;
    bool arrangePending_ = false;
};

}  // namespace norvane

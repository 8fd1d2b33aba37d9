#pragma once

#include "controls/key_picture_layer.h"
#include "ui/container.h"

#include <QPoint>
#include <QPointer>
#include <QRect>

namespace norvane {

// The container of a device picture's key buttons. Dragging over it with the left button held
// selects keys like a rubber band: when the button is released, every "DeviceKeyButton" child
// that the dragged rectangle touches gets its selection mark and every other one loses it, and the
// panel notifies "click_select_end". A click without a drag changes no mark.
// Its keys are drawn together, by a picture layer over them (see KeyPictureLayer).
class CSelectPanelUI : public ui::VerticalLayout {
public:
    CSelectPanelUI();
    ~CSelectPanelUI() override;

    QString className() const override { return QStringLiteral("SelectPanel"); }
    void invalidate() override;
    // Whether the keys are drawn by the panel's picture layer now, rather than each by itself.
    bool drawsKeysTogether() const;

    bool isArmed() const { return armed_; }
    bool isDragging() const { return dragging_; }
    // The last dragged rectangle in the panel's own pixels, corners included.
    QRect selectionRect() const { return selectionRect_; }

protected:
    void handleEvent(ui::ControlEvent& event) override;
    void childAdded(ui::Control* child) override;
    void childRemoved(ui::Control* child, int index) override;

private:
    void finishSelection();

    QPointer<KeyPictureLayer> pictureLayer_;
    bool armed_ = false;
    bool dragging_ = false;
    QPoint startPoint_;
    QPoint currentPoint_;
    QRect selectionRect_;
};

}  // namespace norvane

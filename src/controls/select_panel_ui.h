#pragma once

#include "ui/container.h"

#include <QPoint>
#include <QRect>

namespace norvane {

// The container of a device picture's key buttons. Dragging over it with the left button held
// selects keys like a rubber band: when the button is released, every "DeviceKeyButton" child
// that the dragged rectangle touches gets its selection mark and every other one loses it, and the
// panel notifies "click_select_end". A click without a drag changes no mark.
class CSelectPanelUI : public ui::VerticalLayout {
public:
    QString className() const override { return QStringLiteral("SelectPanel"); }

    bool isArmed() const { return armed_; }
    bool isDragging() const { return dragging_; }
    // The last dragged rectangle in the panel's own pixels, corners included.
    QRect selectionRect() const { return selectionRect_; }

protected:
    void handleEvent(ui::ControlEvent& event) override;

private:
    void finishSelection();

    bool armed_ = false;
    bool dragging_ = false;
    QPoint startPoint_;
    QPoint currentPoint_;
    QRect selectionRect_;
};

}  // namespace norvane

#include "controls/select_panel_ui.h"

#include "controls/device_key_button_ui.h"

#include <QWidget>

#include <algorithm>

namespace norvane {

CSelectPanelUI::CSelectPanelUI() : pictureLayer_(new KeyPictureLayer(*widget())) {}

// The layer goes first, so that the keys, deleted after it, no longer reach it.
CSelectPanelUI::~CSelectPanelUI()
{
    delete pictureLayer_.data();
}

void CSelectPanelUI::invalidate()
{
    ui::VerticalLayout::invalidate();
    if (pictureLayer_ != nullptr) pictureLayer_->panelChanged();
}

bool CSelectPanelUI::drawsKeysTogether() const
{
    return pictureLayer_ != nullptr && pictureLayer_->coversKeys();
}

void CSelectPanelUI::childAdded(ui::Control* child)
{
    if (pictureLayer_ == nullptr) return;
    pictureLayer_->childAdded();
    if (auto* key = dynamic_cast<CDeviceKeyButtonUI*>(child)) {
        pictureLayer_->addKey(*key);
        key->setPictureLayer(pictureLayer_);
    }
}

void CSelectPanelUI::childRemoved(ui::Control* child, int)
{
    auto* key = dynamic_cast<CDeviceKeyButtonUI*>(child);
    if (key == nullptr || pictureLayer_ == nullptr) return;
    key->setPictureLayer(nullptr);
    pictureLayer_->removeKey(*key);
}

void CSelectPanelUI::handleEvent(ui::ControlEvent& event)
{
    ui::VerticalLayout::handleEvent(event);
    const bool enabled = widget() != nullptr && widget()->isEnabled();
    switch (event.type) {
    case ui::ControlEvent::Type::ButtonDown:
        if (event.button != Qt::LeftButton || !enabled) return;
        armed_ = true;
        startPoint_ = event.pos;
        // Accepting the press keeps the following moves and the release on the panel, also when
        // the pointer crosses a key or leaves the panel.
        event.accepted = true;
        break;
    case ui::ControlEvent::Type::MouseMove:
        if (armed_) dragging_ = true;
        if (!dragging_) return;
        currentPoint_ = event.pos;
        selectionRect_ = QRect(QPoint(std::min(startPoint_.x(), currentPoint_.x()), std::min(startPoint_.y(), currentPoint_.y())),
                               QPoint(std::max(startPoint_.x(), currentPoint_.x()), std::max(startPoint_.y(), currentPoint_.y())));
        event.accepted = true;
        break;
    case ui::ControlEvent::Type::ButtonUp:
        if (event.button != Qt::LeftButton) return;
        armed_ = false;
        if (!dragging_) return;
        dragging_ = false;
        startPoint_ = currentPoint_;
        finishSelection();
        event.accepted = true;
        break;
    default:
        break;
    }
}

void CSelectPanelUI::finishSelection()
{
    for (int index = 0; index < childCount(); ++index) {
        auto* key = dynamic_cast<CDeviceKeyButtonUI*>(childAt(index));
        if (key == nullptr || key->widget() == nullptr) continue;
        // A hidden key has no place on the picture to be caught by the band.
        key->setSelectionMark(key->isVisible() && key->widget()->geometry().intersects(selectionRect_) ? 1 : 0);
    }
    invalidate();
    sendNotify(QStringLiteral("click_select_end"));
}

}  // namespace norvane

/*
 * Keeps three image attributes, checking each non-empty value as an image string, and paints the
 * hand image on top of whatever state image the base button draws.
 */
#include "controls/hand_img_button_ui.h"

#include "ui/attribute_values.h"

namespace norvane {

bool CHandImgButtonUI::setAttribute(const QString& name, const QString& value)
{
    QString* image = nullptr;
    if (name == u"handimage") image = &handImage_;
    else if (name == u"deletenormalimage") image = &deleteNormalImage_;
    else if (name == u"deletehotimage") image = &deleteHotImage_;
    if (image == nullptr) return HoverButton::setAttribute(name, value);
    // An empty value clears the image; a value that does not parse is refused and leaves the
    // stored one unchanged.
    if (!value.isEmpty() && !ui::parseImageString(value)) return false;
    *image = value;
    invalidate();
    return true;
}

void CHandImgButtonUI::paintStatusImage(QPainter& painter)
{
    HoverButton::paintStatusImage(painter);
    drawImage(painter, handImage_);
}

}  // namespace norvane

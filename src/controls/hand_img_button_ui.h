#pragma once

#include "controls/hover_button.h"

namespace norvane {

// A button with an image drawn over its state image ("handimage"), which notifies "msenter" and
// "msleave" as the mouse comes and goes. "deletenormalimage" and "deletehotimage" are kept for the
// skins that name them; they are not drawn.
class CHandImgButtonUI : public HoverButton {
public:
    QString className() const override { return QStringLiteral("HandImgButton"); }

    const QString& handImage() const { return handImage_; }
    const QString& deleteNormalImage() const { return deleteNormalImage_; }
    const QString& deleteHotImage() const { return deleteHotImage_; }

    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void paintStatusImage(QPainter& painter) override;

private:
    QString handImage_;
    QString deleteNormalImage_;
    QString deleteHotImage_;
};

}  // namespace norvane

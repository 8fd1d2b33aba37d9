#pragma once

#include "controls/hover_button.h"

#include <QPoint>
#include <QSize>

namespace norvane {

// A button that shows a part of an image ("handimage") as large as itself, which the user pans by
// dragging with the left button held: the image follows the pointer until its edge reaches the
// button's edge. It notifies "msenter" and "msleave" as the mouse comes and goes; a drag clicks
// nothing. The "cursor" attribute sets the pointer shape over it.
class CHandImgSelectButtonUI : public HoverButton {
public:
    // The part of the image shown, in image pixels, right and bottom exclusive.
    struct SourceWindow {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool operator==(const SourceWindow&) const = default;
    };

    // Only a drag does anything here, so the keyboard has nothing to stop for.
    CHandImgSelectButtonUI() { setTabFocus(false); }

    QString className() const override { return QStringLiteral("HandImgSelectButton"); }

    const QString& handImage() const { return imageName_; }
    QSize imageSize() const { return imageSize_; }
    SourceWindow sourceWindow() const { return source_; }
    // The image string drawn over the button.
    const QString& drawString() const { return drawString_; }
    bool isDragging() const { return dragging_; }

    bool setAttribute(const QString& name, const QString& value) override;

protected:
    void handleEvent(ui::ControlEvent& event) override;
    void paintStatusImage(QPainter& painter) override;
    void layoutChildren() override;

private:
    // The window at the top left of the image, as large as the button.
    void resetSourceWindow();
    void pan(QPoint point);
    QString windowedDrawString() const;
    QSize sizeInSkinPixels() const;
    QPoint toSkinPixels(QPoint point) const;

    QString imageName_;
    QSize imageSize_;
    QString drawString_;
    SourceWindow source_;
    QPoint lastPoint_;
    bool dragging_ = false;
};

}  // namespace norvane

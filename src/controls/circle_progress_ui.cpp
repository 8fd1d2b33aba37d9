/*
 * Draws a progress ring. paintBkColor fills the control's ellipse with the background colour.
 * paintForeColor draws a pie whose angle comes from sweepDegrees, then covers its middle with a
 * white disc inset by the scaled ring width.
 */
#include "controls/circle_progress_ui.h"

#include <QPainter>

#include <algorithm>

namespace norvane {
namespace {

// Qt counts angles counter-clockwise in sixteenths of a degree; the ring starts at the bottom of
// the ellipse and runs clockwise.
constexpr int kStartAngle = -90 * 16;

}  // namespace

int CCircleProgressUI::sweepDegrees() const
{
    const int span = maximum() - minimum();
    // An empty or inverted range shows no sweep rather than dividing by zero or a negative span.
    if (span <= 0) return 0;
    // For example, with minimum 0, maximum 200 and value 50, this gives 50 / 200 * 360 = 90
    // degrees.
    const float turn = static_cast<float>(value()) / static_cast<float>(span) * 360.0f;
    return std::clamp(static_cast<int>(turn), 0, 360);
}

void CCircleProgressUI::paintBkColor(QPainter& painter)
{
    // A fully transparent background draws nothing.
    if (qAlpha(bkColor()) == 0) return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::toQColor(bkColor()));
    painter.drawEllipse(paintRect());
    painter.restore();
}

void CCircleProgressUI::paintForeColor(QPainter& painter)
{
    const QRect area = paintRect();
    if (area.isEmpty()) return;
    painter.save();
    painter.setPen(Qt::NoPen);
    if (qAlpha(foreColor()) != 0) {
        painter.setBrush(ui::toQColor(foreColor()));
        // The negative span makes Qt sweep clockwise from the start angle.
        painter.drawPie(area, kStartAngle, -sweepDegrees() * 16);
    }
    const int inset = scaled(kRingWidth);
    const QRect middle = area.adjusted(inset, inset, -inset, -inset);
    // When the control is no wider than twice the inset, the middle is empty and the whole pie
    // stays visible. A transparent fore colour still gets the white disc.
    if (!middle.isEmpty()) {
        painter.setBrush(Qt::white);
        painter.drawEllipse(middle);
    }
    painter.restore();
}

}  // namespace norvane

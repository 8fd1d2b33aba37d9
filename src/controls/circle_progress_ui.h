#pragma once

#include "ui/progress.h"

namespace norvane {

// A progress display drawn as a ring: the background colour fills the control's ellipse, and the
// fore colour fills the part of it that stands for the value, starting at the bottom (90 degrees,
// clockwise) and sweeping value / (maximum - minimum) of a full turn; a white disc inset by the ring
// width covers the middle, so the value shows as a ring 10 skin pixels wide.
class CCircleProgressUI : public ui::Progress {
public:
    static constexpr int kRingWidth = 10;

    QString className() const override { return QStringLiteral("CircleProgress"); }

    // The sweep in whole degrees (0..360) for the current value.
    int sweepDegrees() const;

protected:
    void paintBkColor(QPainter& painter) override;
    void paintForeColor(QPainter& painter) override;
};

}  // namespace norvane

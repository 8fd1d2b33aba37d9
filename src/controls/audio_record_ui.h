#pragma once

#include "ui/label.h"

#include <array>
#include <cstdint>

namespace norvane {

// A level display: over its background colour, one black bar per level, one pixel wide and two
// pixels apart from the left edge, as high as the level's share of 8192 of the control's height.
// The levels are a fixed ramp (0, 1, ... 255, then zeros).
class CAudioRecordUI : public ui::Label {
public:
    static constexpr int kLevelCount = 500;
    static constexpr int kFullLevel = 8192;

    CAudioRecordUI();
    QString className() const override { return QStringLiteral("AudioRecord"); }

    const std::array<int32_t, kLevelCount>& levels() const { return levels_; }

protected:
    void paintBkColor(QPainter& painter) override;

private:
    std::array<int32_t, kLevelCount> levels_{};
};

}  // namespace norvane

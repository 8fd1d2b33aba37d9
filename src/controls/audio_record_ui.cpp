/*
 * Paints a row of level bars over the background. Each entry of levels_ is clamped to
 * 0..kFullLevel and becomes a bar whose height is that share of the control's height. The
 * constructor sets the first 256 entries to 0..255, and the rest stay zero.
 */
#include "controls/audio_record_ui.h"

#include <QPainter>

#include <algorithm>

namespace norvane {
namespace {

constexpr int kRampLength = 256;
constexpr uint32_t kBarColour = 0xFF000000u;

}  // namespace

CAudioRecordUI::CAudioRecordUI()
{
    for (int level = 0; level < kRampLength; ++level) levels_[static_cast<size_t>(level)] = level;
}

void CAudioRecordUI::paintBkColor(QPainter& painter)
{
    const QRect area = paintRect();
    fillBackground(painter, bkColor());
    const int height = area.height();
    // Bars sit on every second pixel, so a 100-pixel-wide area shows at most 50 of the 500 levels.
    for (int index = 0; index < kLevelCount && 2 * index < area.width(); ++index) {
        // Levels beyond the range are held at an empty or a full bar.
        const int64_t level = std::clamp<int64_t>(levels_[static_cast<size_t>(index)], 0, kFullLevel);
        // Integer division rounds down: level 255 in a 100-pixel-high area gives 25500 / 8192 = 3
        // pixels.
        const int barHeight = static_cast<int>(level * height / kFullLevel);
        if (barHeight <= 0) continue;
        painter.fillRect(QRect(area.left() + 2 * index, area.top() + height - barHeight, 1, barHeight),
                         ui::toQColor(kBarColour));
    }
}

}  // namespace norvane

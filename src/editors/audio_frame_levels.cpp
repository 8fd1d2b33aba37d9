/*
 * Decodes audio frames from raw bytes and reduces them to band levels: copyLittleEndianValues
 * fills the frame buffer, and takeFrame compares it with the previous frame and averages the
 * changes per band on every third call.
 */
#include "editors/audio_frame_levels.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace norvane {
namespace {

constexpr int kFramesPerDelivery = 3;
constexpr size_t kValuesAveraged = 4;

}  // namespace

size_t copyLittleEndianValues(std::span<const uint8_t> bytes, std::span<int32_t> values)
{
    const size_t count = std::min(bytes.size() / sizeof(int32_t), values.size());
    for (size_t index = 0; index < count; ++index) {
        const uint8_t* value = bytes.data() + index * sizeof(int32_t);
        // Assembled as unsigned so the top byte can shift into bit 31, then read back as signed.
        values[index] = static_cast<int32_t>(uint32_t{value[0]} | uint32_t{value[1]} << 8 | uint32_t{value[2]} << 16 |
                                             uint32_t{value[3]} << 24);
    }
    return count;
}

std::optional<AudioFrameLevels::Values> AudioFrameLevels::takeFrame(std::span<const uint8_t> payload)
{
    copyLittleEndianValues(payload, frame_);
    ++frameCounter_;
    Values changes{};
    for (size_t index = 0; index < frame_.size(); ++index) {
        // In 64 bits: the difference of two 32-bit values may not fit in 32.
        changes[index] = static_cast<int32_t>(std::min<int64_t>(std::llabs(int64_t{frame_[index]} - previous_[index]), INT32_MAX));
    }
    // previous_ moves on with every frame, delivered or not, so each change is against the frame
    // just before; the first frame is compared with zeros.
    previous_ = frame_;
    if (frameCounter_ < kFramesPerDelivery) return std::nullopt;
    frameCounter_ = 0;

    Values levels{};
    for (size_t band = 0; band < audio_record::kBandCount; ++band) {
        int64_t sum = 0;
        // Only the first kValuesAveraged values of each band count. Example: changes 4, 8, 0, 0
        // give 12 / 4 = 3.
        for (size_t value = 0; value < kValuesAveraged; ++value) sum += changes[band * audio_record::kValuesPerBand + value];
        levels[band] = static_cast<int32_t>(sum / static_cast<int64_t>(kValuesAveraged));
    }
    return levels;
}

}  // namespace norvane

#pragma once

#include "audio_record/audio_record_protocol.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace norvane {

// Copies 32-bit little-endian values from the start of bytes over the start of values: as many
// whole values as both hold. A payload longer than the buffer is cut to it, a shorter one leaves the
// rest as it was. The number of values copied.
size_t copyLittleEndianValues(std::span<const uint8_t> bytes, std::span<int32_t> values);

// Turns the capture program's audio frames into the keyboard's 25 band levels. Each frame's
// values are compared with the previous frame's; band b is the mean of the changes of its values
// 5b .. 5b+3 (value 5b+4 and values 125 on are not used). Levels go to the keyboard on every
// third frame only: the first two frames give nothing.
class AudioFrameLevels {
public:
    using Values = std::array<int32_t, audio_record::kFrameValueCount>;

    // One frame's payload over the start of the frame buffer. The levels (25 of them, then zeros)
    // when this frame is one to give the keyboard.
    std::optional<Values> takeFrame(std::span<const uint8_t> payload);

    const Values& frame() const { return frame_; }

private:
    Values frame_{};
    Values previous_{};
    int frameCounter_ = 0;
};

}  // namespace norvane

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace norvane {

// Red, green and blue of each LED at 3 × LED index, key count × 3 bytes: the custom colour table
// of a group and the streamed light frame.
class LedColourImage {
public:
    explicit LedColourImage(uint8_t keyCount) : size_(keyCount * 3u) {}

    // An LED whose colour would lie beyond the image is ignored.
    void setColour(uint8_t led, uint8_t red, uint8_t green, uint8_t blue);
    // The light frame's colours: each component scaled by the key's alpha, (component × alpha) >> 8.
    void setScaledColour(uint8_t led, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    // Zeros when the LED lies beyond the image.
    std::array<uint8_t, 3> colourAt(uint8_t led) const;

    const uint8_t* data() const { return bytes_.data(); }
    size_t size() const { return size_; }

private:
    std::array<uint8_t, 255 * 3> bytes_{};
    size_t size_;
};

constexpr uint8_t scaleByAlpha(uint8_t component, uint8_t alpha)
{
    return static_cast<uint8_t>((component * alpha) >> 8);
}

}  // namespace norvane

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace norvane::lighting {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// Alpha of the brightness settings 0..4.
inline constexpr std::array<uint8_t, 5> BrightnessLevels = {0, 80, 135, 195, 255};

namespace detail {

// The rising half of the breathing curves.
inline constexpr std::array<uint8_t, 64> kBreathingRise = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  12,  14,  16,  18,  20,
    22,  24,  27,  30,  33,  36,  39,  42,  45,  49,  53,  57,  61,  65,  69,  73,
    77,  81,  85,  89,  94,  99,  104, 109, 114, 119, 124, 129, 134, 140, 146, 152,
    158, 164, 170, 176, 182, 188, 194, 200, 206, 213, 220, 227, 234, 241, 248, 255};

// The rise from its entry `from` on, then the same values in reverse order.
template <size_t From>
constexpr std::array<uint8_t, 2 * (kBreathingRise.size() - From)> riseAndFall()
{
    constexpr size_t half = kBreathingRise.size() - From;
    std::array<uint8_t, 2 * half> curve{};
    for (size_t i = 0; i < half; ++i) {
        curve[i] = kBreathingRise[From + i];
        curve[2 * half - 1 - i] = kBreathingRise[From + i];
    }
    return curve;
}

inline constexpr std::array<uint8_t, 32> kWheelRise = {0x01, 0x03, 0x05, 0x07, 0x0A, 0x0E, 0x12, 0x16, 0x1A, 0x20, 0x26,
                                                       0x2C, 0x32, 0x39, 0x41, 0x49, 0x51, 0x59, 0x63, 0x6D, 0x77, 0x81,
                                                       0x8C, 0x98, 0xA4, 0xB0, 0xBC, 0xC8, 0xD5, 0xE3, 0xF1, 0xFF};
inline constexpr std::array<uint8_t, 32> kWheelFall = {0xF8, 0xEA, 0xDC, 0xCE, 0xC2, 0xB6, 0xAA, 0x9E, 0x92, 0x86, 0x7C,
                                                       0x72, 0x68, 0x5E, 0x55, 0x4D, 0x45, 0x3D, 0x35, 0x2F, 0x29, 0x23,
                                                       0x1D, 0x18, 0x14, 0x10, 0x0C, 0x08, 0x06, 0x04, 0x02, 0x00};

constexpr std::array<Rgb, 192> colourWheel()
{
    std::array<Rgb, 192> wheel{};
    for (size_t k = 0; k < 32; ++k) {
        const uint8_t up = kWheelRise[k];
        const uint8_t down = kWheelFall[k];
        wheel[k] = {0xFF, up, 0x00};
        wheel[32 + k] = {down, 0xFF, 0x00};
        wheel[64 + k] = {0x00, 0xFF, up};
        wheel[96 + k] = {0x00, down, 0xFF};
        wheel[128 + k] = {up, 0x00, 0xFF};
        wheel[160 + k] = {0xFF, 0x00, down};
    }
    return wheel;
}

}  // namespace detail

// 128 steps of a breath: up from 0 to 255 and down again.
inline constexpr std::array<uint8_t, 128> BreathingCurve = detail::riseAndFall<0>();
// 96 steps of a shallower breath that never goes below 22.
inline constexpr std::array<uint8_t, 96> ShortBreathingCurve = detail::riseAndFall<16>();

// 192 hues round the colour circle: red, yellow, green, cyan, blue, magenta and back to red.
inline constexpr size_t kWheelSize = 192;
inline constexpr std::array<Rgb, kWheelSize> ColourWheel = detail::colourWheel();

inline constexpr std::array<Rgb, 4> FourColours = {{{0x00, 0xFF, 0xB4}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF}, {0xFF, 0x00, 0x00}}};

// The wheel entry of any index: indexes past the wheel go round it again.
constexpr Rgb wheelColour(unsigned index)
{
    return ColourWheel[index % kWheelSize];
}

}  // namespace norvane::lighting

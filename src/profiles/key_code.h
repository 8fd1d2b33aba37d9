#pragma once

#include <cstdint>

namespace norvane {

// The three bytes of one key assignment; their meaning belongs to the key function catalogue.
struct KeyCode {
    std::uint8_t code0 = 0;
    std::uint8_t code1 = 0;
    std::uint8_t code2 = 0;

    friend bool operator==(const KeyCode&, const KeyCode&) = default;
};

// The number form a profile stores: code0 × 65536 + code1 × 256 + code2.
constexpr std::uint32_t packKeyCode(KeyCode code)
{
    return (std::uint32_t{code.code0} << 16) | (std::uint32_t{code.code1} << 8) | code.code2;
}

// Takes bits 16..23, 8..15 and 0..7 of the stored number; higher bits are ignored.
constexpr KeyCode unpackKeyCode(std::uint32_t number)
{
    return KeyCode{static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 8),
                   static_cast<std::uint8_t>(number)};
}

}  // namespace norvane

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace norvane {

// The settings area: byte 0 selects the active onboard profile, and profile p owns the 33-byte
// block at p × 33 (so the block of profile 0 begins with the selector).
inline constexpr uint16_t kActiveProfileAddress = 0;
// The keyboard reports a profile switch with the profile in four bits: it has at most 16.
inline constexpr uint8_t kMaxOnboardProfiles = 16;

struct ProfileSettingsBlock {
    static constexpr size_t kSize = 33;

    // Byte offsets of the fields the program writes; the others are the device's own values.
    static constexpr size_t kActiveProfile = 0;
    static constexpr size_t kLightMode = 1;
    static constexpr size_t kBrightness = 2;
    static constexpr size_t kInvertedSpeed = 3;
    static constexpr size_t kEffectVariant = 4;
    static constexpr size_t kMultiColour = 5;
    static constexpr size_t kRed = 6;
    static constexpr size_t kGreen = 7;
    static constexpr size_t kBlue = 8;
    static constexpr size_t kAlwaysZero = 16;
    static constexpr size_t kAlternateLedMode = 18;
    static constexpr size_t kWFlag = 19;
    static constexpr size_t kKey6Flag = 20;
    static constexpr size_t kWinFlag = 21;
    static constexpr size_t kPollingRate = 22;
    static constexpr size_t kCustomGroup = 25;

    // The device writes speeds 0..4 with the fastest first.
    static constexpr uint8_t kMaxSpeed = 4;
    // Light mode code of the software-driven modes, whose frames the program streams.
    static constexpr uint8_t kSoftwareLightModeCode = 0xFE;

    std::array<uint8_t, kSize> bytes{};
};

constexpr uint16_t profileSettingsAddress(uint8_t profile)
{
    return static_cast<uint16_t>(profile * ProfileSettingsBlock::kSize);
}

// The profile's light and system values as the block carries them.
struct ProfileSettingsValues {
    uint8_t selectItem = 0;  // light mode index (`SelectItem`)
    uint8_t modeCode = 0;    // device code of that mode, from the light library's mode code list
    uint8_t light = 0;
    uint8_t speed = 0;  // 0..4
    uint8_t fx = 0;
    uint8_t multiColor = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t zzccLedMode = 0;
    uint8_t customGroup = 0;
    uint8_t wFlag = 0;
    uint8_t key6Flag = 0;
    uint8_t winFlag = 0;
    uint8_t pollingRate = 0;
};

// The block to write for profile 0: the program's fields from values, every other byte as the
// device last reported it.
ProfileSettingsBlock fillProfileSettingsBlock(const ProfileSettingsBlock& lastRead,
                                              const ProfileSettingsValues& values);

}  // namespace norvane

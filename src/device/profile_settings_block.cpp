#include "device/profile_settings_block.h"

#include <algorithm>

namespace norvane {
namespace {

// The music-reactive and outside-colour modes are drawn by the program, not the keyboard.
constexpr uint8_t kMusicLightMode = 29;
constexpr uint8_t kOutsideColourLightMode = 30;

}  // namespace

ProfileSettingsBlock fillProfileSettingsBlock(const ProfileSettingsBlock& lastRead,
                                              const ProfileSettingsValues& values)
{
    using Block = ProfileSettingsBlock;
    Block block = lastRead;
    auto& bytes = block.bytes;
    const bool softwareMode = values.selectItem == kMusicLightMode || values.selectItem == kOutsideColourLightMode;

    bytes[Block::kActiveProfile] = 0;
    bytes[Block::kLightMode] = softwareMode ? Block::kSoftwareLightModeCode : values.modeCode;
    bytes[Block::kBrightness] = values.light;
    // A speed beyond the range would wrap into a byte the keyboard does not know.
    bytes[Block::kInvertedSpeed] = static_cast<uint8_t>(Block::kMaxSpeed - std::min(values.speed, Block::kMaxSpeed));
    bytes[Block::kEffectVariant] = values.fx;
    bytes[Block::kMultiColour] = values.multiColor;
    bytes[Block::kRed] = values.red;
    bytes[Block::kGreen] = values.green;
    bytes[Block::kBlue] = values.blue;
    bytes[Block::kAlwaysZero] = 0;
    bytes[Block::kAlternateLedMode] = values.zzccLedMode;
    bytes[Block::kWFlag] = values.wFlag;
    bytes[Block::kKey6Flag] = values.key6Flag;
    bytes[Block::kWinFlag] = values.winFlag;
    bytes[Block::kPollingRate] = values.pollingRate;
    bytes[Block::kCustomGroup] = values.customGroup;
    return block;
}

}  // namespace norvane

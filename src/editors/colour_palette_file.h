#pragma once

#include <json/value.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norvane {

// A colour as the palette file keeps it: the 32-bit value (alpha in the top byte, then red,
// green, blue) as exactly 8 upper-case hexadecimal digits.
std::string colorToHex(uint32_t argb);
// The colour of such a text (1 to 8 hexadecimal digits); none for anything else.
std::optional<uint32_t> colourOfHex(std::string_view text);

inline constexpr size_t kPaletteSlotCount = 20;

// One collected slot: its colour and its user data ("1" marks a slot that holds a colour).
struct CollectedColour {
    uint32_t colour = 0;
    std::string userData;

    friend bool operator==(const CollectedColour&, const CollectedColour&) = default;
};

// What a palette window shows and saves: twenty preset colours, twenty collected slots and the
// last chosen preset and slot. An entry the window has no button for, or the file no colour for,
// is empty.
struct PaletteContent {
    std::array<std::optional<uint32_t>, kPaletteSlotCount> presets;
    std::optional<int> presetSelection;
    std::array<std::optional<CollectedColour>, kPaletteSlotCount> collected;
    std::optional<int> collectedSelection;
};

// The palette file "color_option_info.config", shared by every device: the user's copy in the
// program's data folder, made from the shipped default on first use.
class PaletteFile {
public:
    static constexpr std::string_view kFileName = "color_option_info.config";

    // userFolder: the program's user data folder; defaultFolder: the shipped "DefaultData/". An
    // empty folder stands for none: without a user folder the palette is only read (from the
    // shipped copy) and nothing is saved.
    PaletteFile(std::string userFolder, std::string defaultFolder);

    std::string userPath() const { return userFolder_ + std::string(kFileName); }
    std::string defaultPath() const { return defaultFolder_ + std::string(kFileName); }

    // Reads the user's copy; when it reads as nothing, reads the default copy and writes it as the
    // user's (creating the folder). Both missing: an empty content, and nothing is written.
    PaletteContent load() const;

    // Write the presets / the collection into the user's copy as it is now on disk (everything
    // else in it kept): each entry that holds a colour, then the selection.
    void savePresets(const PaletteContent& content) const;
    void saveCollection(const PaletteContent& content) const;

private:
    void write(const Json::Value& file) const;

    std::string userFolder_;
    std::string defaultFolder_;
};

}  // namespace norvane

/*
 * Loads and saves the palette window's contents as a JSON tree: twenty preset colours, twenty
 * collected slots, and the last chosen index of each list, with colours stored as eight-digit hex
 * text. Loading reads the user's copy, falls back to the shipped default and copies that into the
 * user folder, then walks the tree through lookups that tolerate missing parts. Each save rereads
 * the user's file, replaces only its own list and selection, and writes the whole tree back, so
 * either save keeps what the other stored.
 */
#include "editors/colour_palette_file.h"

#include "profiles/json_file.h"
#include "profiles/json_value_access.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace norvane {
namespace {

// The keys are spelled exactly as the palette file stores them; respelling one would leave the
// entries already on disk unread.
constexpr const char* kRoot = "coloroptioninfo";
constexpr const char* kPresets = "palletDialogcoloroption";
constexpr const char* kPresetSelection = "palletDialogcoloroption_selectitem";
constexpr const char* kCollected = "palletDialogcollectcoloroption";
constexpr const char* kCollectedSelection = "palletDialogcollectcoloroption_selectitem";
constexpr const char* kColour = "color";
constexpr const char* kUserData = "UserData";

// Read-only lookups: the tree read from disk is not changed by looking at it.
const Json::Value& member(const Json::Value& object, const char* key)
{
    // A value that is not an object yields the shared null value instead of being indexed, so a
    // chain of lookups over a missing part stays null and adds nothing to the tree.
    return object.isObject() ? object[key] : Json::Value::nullSingleton();
}

const Json::Value& element(const Json::Value& array, size_t index)
{
    // The bounds check comes before the indexing: an index at or past the end, or a value that is
    // not an array, yields null instead of growing the array.
    return array.isArray() && index < array.size() ? array[static_cast<Json::ArrayIndex>(index)] : Json::Value::nullSingleton();
}

std::optional<int> selectionOf(const Json::Value& value)
{
    // Anything but a number or a boolean, a missing entry included, gives no selection, and a save
    // then leaves the stored selection alone.
    if (!value.isNumeric() && !value.isBool()) return std::nullopt;
    return static_cast<int>(readInteger(value));
}

}  // namespace

std::string colorToHex(uint32_t argb)
{
    // Eight digits plus the terminating NUL; %08X pads with zeros, so 0xFF00 becomes "0000FF00".
    char text[9];
    std::snprintf(text, sizeof text, "%08X", argb);
    return text;
}

std::optional<uint32_t> colourOfHex(std::string_view text)
{
    // Nine or more digits would shift bits out of 32, so such a text is refused along with an
    // empty one.
    if (text.empty() || text.size() > 8) return std::nullopt;
    uint32_t colour = 0;
    for (char digit : text) {
        uint32_t value = 0;
        if (digit >= '0' && digit <= '9') {
            value = static_cast<uint32_t>(digit - '0');
        } else if (digit >= 'A' && digit <= 'F') {
            value = static_cast<uint32_t>(digit - 'A' + 10);
        } else if (digit >= 'a' && digit <= 'f') {
            value = static_cast<uint32_t>(digit - 'a' + 10);
        } else {
            return std::nullopt;
        }
        // Each digit moves the earlier ones up four bits: "FF0080" builds 0xF, 0xFF, 0xFF0,
        // 0xFF00, 0xFF008, then 0xFF0080, so a short text fills from the low byte and leaves alpha
        // 0.
        colour = colour << 4 | value;
    }
    return colour;
}

PaletteFile::PaletteFile(std::string userFolder, std::string defaultFolder)
    : userFolder_(std::move(userFolder)), defaultFolder_(std::move(defaultFolder))
{
}

PaletteContent PaletteFile::load() const
{
    // Without a user folder, the default copy is the only source.
    Json::Value file = userFolder_.empty() ? Json::Value() : readjsonFile(userPath());
    if (file.isNull() && !defaultFolder_.empty()) {
        file = readjsonFile(defaultPath());
        // The default is copied into the user's place so that later saves edit it; write does
        // nothing when there is no user folder.
        if (!file.isNull()) write(file);
    }

    PaletteContent content;
    const Json::Value& root = member(file, kRoot);
    const Json::Value& presets = member(root, kPresets);
    const Json::Value& collected = member(root, kCollected);
    for (size_t index = 0; index < kPaletteSlotCount; ++index) {
        content.presets[index] = colourOfHex(readText(member(element(presets, index), kColour)));
        const Json::Value& slot = element(collected, index);
        // A collected slot counts only when its colour parses, and its user data is kept only
        // alongside such a colour.
        if (const std::optional<uint32_t> colour = colourOfHex(readText(member(slot, kColour)))) {
            content.collected[index] = CollectedColour{*colour, readText(member(slot, kUserData))};
        }
    }
    content.presetSelection = selectionOf(member(root, kPresetSelection));
    content.collectedSelection = selectionOf(member(root, kCollectedSelection));
    return content;
}

void PaletteFile::savePresets(const PaletteContent& content) const
{
    if (userFolder_.empty()) return;
    Json::Value file = readjsonFile(userPath());
    Json::Value& root = writableMember(file, kRoot);
    Json::Value& presets = writableMember(root, kPresets);
    for (size_t index = 0; index < kPaletteSlotCount; ++index) {
        // Empty entries are skipped, which leaves whatever the file already holds at that index.
        if (!content.presets[index]) continue;
        writableMember(writableElement(presets, static_cast<Json::ArrayIndex>(index)), kColour) =
            colorToHex(*content.presets[index]);
    }
    if (content.presetSelection) writableMember(root, kPresetSelection) = *content.presetSelection;
    write(file);
}

void PaletteFile::saveCollection(const PaletteContent& content) const
{
    if (userFolder_.empty()) return;
    // The file is reread so that the presets stay as last saved, because only the collected array
    // and its selection are replaced below.
    Json::Value file = readjsonFile(userPath());
    Json::Value& root = writableMember(file, kRoot);
    Json::Value& collected = writableMember(root, kCollected);
    for (size_t index = 0; index < kPaletteSlotCount; ++index) {
        if (!content.collected[index]) continue;
        Json::Value& slot = writableElement(collected, static_cast<Json::ArrayIndex>(index));
        writableMember(slot, kColour) = colorToHex(content.collected[index]->colour);
        writableMember(slot, kUserData) = content.collected[index]->userData;
    }
    if (content.collectedSelection) writableMember(root, kCollectedSelection) = *content.collectedSelection;
    write(file);
}

void PaletteFile::write(const Json::Value& file) const
{
    if (userFolder_.empty()) return;
    // Errors from creating the folder are swallowed, so only writejsonFile can fail visibly.
    // userPath joins folder and file name directly, so the folder text must end with a separator.
    std::error_code ignored;
    std::filesystem::create_directories(userFolder_, ignored);
    writejsonFile(userPath(), file);
}

}  // namespace norvane

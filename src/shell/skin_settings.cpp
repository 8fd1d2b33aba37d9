/*
 * Reads and writes the background choice as two keys in one section of an ini file in the user
 * data folder; an empty folder leaves path_ empty, which makes every save return false and every
 * read give no choice.
 */
#include "shell/skin_settings.h"

#include "platform/ini_file.h"

namespace norvane {
namespace {

constexpr const char* kSection = "SKINIMAGE";
constexpr const char* kFlagsKey = "FLAGS";
constexpr const char* kImageKey = "IMAGE";

}  // namespace

SkinSettings::SkinSettings(const std::string& userDataFolder)
    : path_(userDataFolder.empty() ? std::string() : userDataFolder + kFileName)
{
}

bool SkinSettings::saveChosenImage(const std::string& image) const
{
    if (path_.empty()) return false;
    return writeIniValues(path_, kSection, {{kFlagsKey, "1"}, {kImageKey, image}});
}

bool SkinSettings::saveReset() const
{
    if (path_.empty()) return false;
    return writeIniValues(path_, kSection, {{kFlagsKey, "0"}, {kImageKey, kDefaultImage}});
}

std::optional<std::string> SkinSettings::chosenImage() const
{
    if (path_.empty()) return std::nullopt;
    const IniFileContent content = readIniFile(path_);
    // A missing or unreadable file, or a FLAGS other than exactly "1" (such as "0" after a reset),
    // gives no choice.
    if (content.state != IniFileState::Read || content.document.value(kSection, kFlagsKey) != "1") return std::nullopt;
    std::optional<std::string> image = content.document.value(kSection, kImageKey);
    if (!image || image->empty()) return std::nullopt;
    return image;
}

}  // namespace norvane

#pragma once

#include <optional>
#include <string>

namespace norvane {

// The background choice stored in "main.ini" of the user data folder, section "SKINIMAGE": "FLAGS"
// "1" with the chosen image in "IMAGE", or "0" with the default image after a reset. A colour is
// not stored.
class SkinSettings {
public:
    static constexpr const char* kFileName = "main.ini";
    static constexpr const char* kDefaultImage = "common/background.png";

    // userDataFolder ends in "/" (or is empty: the choice is then not stored).
    explicit SkinSettings(const std::string& userDataFolder);

    const std::string& path() const { return path_; }
    // An image was chosen: FLAGS "1", IMAGE the image string.
    bool saveChosenImage(const std::string& image) const;
    // Back to the default: FLAGS "0", IMAGE the default image.
    bool saveReset() const;
    // The image chosen in an earlier run (FLAGS "1" and an IMAGE); none after a reset, without a
    // file, or when the file cannot be read.
    std::optional<std::string> chosenImage() const;

private:
    std::string path_;
};

}  // namespace norvane

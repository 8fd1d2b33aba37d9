#pragma once

#include <json/value.h>

#include <string>
#include <string_view>

namespace norvane {

// "AudioFile.json": the music styles of the music-reactive light, in the member "Device" of its
// root (the audio light document). The user's copy is made from the shipped default on first use;
// when it is rewritten, every other member of the root and of "Device" stays as it was.
class AudioLightFile {
public:
    static constexpr std::string_view kFileName = "AudioFile.json";

    // userFolder: the program's user data folder; defaultFolder: the shipped "DefaultData/".
    AudioLightFile(std::string userFolder, std::string defaultFolder);

    std::string userPath() const { return userFolder_ + std::string(kFileName); }
    std::string defaultPath() const { return defaultFolder_ + std::string(kFileName); }

    // The audio light document of the user's copy. When that copy is missing or damaged, the
    // default is read and written as the user's (a damaged copy is kept aside first); when it is
    // there but cannot be read, the default is used and the user's copy left alone.
    Json::Value loadDocument() const;
    // Sets "Device" of the user's copy as it is now on disk to the document and writes it; false
    // when nothing was written (a copy that cannot be read is never written over).
    bool saveDocument(const Json::Value& document) const;
    // The device reset: the default copy written whole as the user's; its document. Without a
    // readable default nothing is written and the result is null.
    Json::Value restoreDefaults() const;

private:
    bool writeUserCopy(const Json::Value& file) const;

    std::string userFolder_;
    std::string defaultFolder_;
};

}  // namespace norvane

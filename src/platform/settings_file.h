#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norvane {

// The user's stored choices (the chosen language and the like): one JSON object of named values
// in a small file. The file is read anew by every read and rewritten whole by every write; nothing
// holds it open. A missing, empty or malformed file reads as no values; a write replaces a damaged
// one (kept aside first). A file that cannot be read (no permission, not a regular file, too big)
// reads as no values too, is reported for the user, and is never written over.
class SettingsFile {
public:
    explicit SettingsFile(std::string path);

    // The user's file: settingsFolder() + "settings.json"; empty when there is no settings folder.
    // Temporary files that a killed write left in the folder are removed.
    static std::optional<SettingsFile> user();

    const std::string& path() const { return path_; }

    // Empty when the value is missing or of another type (a number must be an integer).
    std::optional<int64_t> readNumber(std::string_view name) const;
    std::optional<std::string> readText(std::string_view name) const;

    // Sets one value and keeps the others byte for byte (text is written as UTF-8). Creates the
    // folder and the file when they are missing; the file is replaced atomically. False when it
    // could not be written, or was not because it cannot be read.
    bool writeNumber(std::string_view name, int64_t value) const;
    bool writeText(std::string_view name, std::string_view value) const;

private:
    std::string path_;
};

}  // namespace norvane

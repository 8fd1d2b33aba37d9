#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norvane {

// The text of an INI file: "[section]" headers and "key=value" lines. Section and key names are
// compared without regard to ASCII case, as the desktop this format comes from does. Lines that
// are neither (comments, blank lines, anything else) are kept as they are, so an update changes
// only the values it sets.
class IniDocument {
public:
    static IniDocument parse(std::string_view text);

    // The value of the first `key` in the first `section` of that name; none when there is none.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // Replaces the key's value, or adds the key at the end of its section, or adds the section at
    // the end of the document. Line breaks in the value are replaced by blanks.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    // The document with CR LF line ends.
    std::string text() const;

private:
    std::vector<std::string> lines_;
};

// How reading a stored file went.
enum class IniFileState {
    Read,        // the document holds the file's content
    Missing,     // there is no file: the document is empty
    Unreadable,  // it exists but is no regular file, cannot be opened or read, or is too large
    Damaged,     // it was read but is no text (it holds NUL bytes)
};

struct IniFileContent {
    IniFileState state = IniFileState::Missing;
    IniDocument document;
};

// The largest INI file read; the program's own are a few lines.
inline constexpr size_t kMaxIniFileBytes = 64 * 1024;

// Reads an INI file without ever waiting on it: only a regular file of at most kMaxIniFileBytes
// is read, opened so that a FIFO or device in its place cannot block. Never throws.
IniFileContent readIniFile(const std::string& path);

// Sets values in an INI file: reads it, changes the values and replaces the file whole (through a
// temporary file, so it is never half written), creating its folder when missing. A file that
// exists but could not be read, or was damaged, is left alone: false. False as well when the
// write failed. Never throws.
bool writeIniValues(const std::string& path, std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace norvane

/*
 * Reads, edits and writes INI files as a list of lines, so that lines it does not understand
 * survive an update. parse splits the text into lines, value and setValue scan those lines for the
 * first section of a name, and text joins them with CR LF. readIniFile bounds and checks what it
 * reads before parsing. writeIniValues reads the file, applies each pair through setValue, makes
 * the folder and hands the text to writeFileAtomically.
 */
#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/debug_log.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace norvane {
namespace {

std::string_view trimmed(std::string_view text)
{
    // Only space, tab and CR count as blank; any other character stays part of a name or value.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool sameName(std::string_view a, std::string_view b)
{
    // The four-iterator equal compares names of different lengths as unequal instead of reading
    // past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Only ASCII letters are folded; bytes of any other character must match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// The name of a "[section]" line; none for any other line.
std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trimmed(line);
    // The brackets must be the ends of the trimmed line, so "[a] ; note" is no header, while "[]"
    // gives an empty name.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return trimmed(line.substr(1, line.size() - 2));
}

// The key and value of a "key=value" line; none for comments and lines without "=".
std::optional<std::pair<std::string_view, std::string_view>> keyValue(std::string_view line)
{
    line = trimmed(line);
    // A comment line is skipped even when it holds "=".
    if (line.empty() || line.front() == ';' || line.front() == '#') return std::nullopt;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    // The split is at the first "=", so "a = b=c" gives key "a" and value "b=c".
    return std::pair{trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1))};
}

std::string singleLine(std::string_view value)
{
    std::string line(value);
    // A value holding line breaks would otherwise become several lines and read back as other keys
    // or sections.
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

}  // namespace

IniDocument IniDocument::parse(std::string_view text)
{
    IniDocument document;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A CR before LF is dropped, so CR LF and LF files give the same lines; text ending in a
        // line break gives no empty last line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        document.lines_.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return document;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const
{
    bool inSection = false;
    for (const std::string& line : lines_) {
        if (const auto name = sectionName(line)) {
            // Only the first section of the name counts.
            if (inSection) return std::nullopt;
            // Both names are compared after trimming, so the header "[ Main ]" matches the section
            // "main".
            inSection = sameName(*name, section);
        } else if (inSection) {
            // Keys above the first header belong to no section and are never found.
            if (const auto pair = keyValue(line); pair && sameName(pair->first, key)) return std::string(pair->second);
        }
    }
    return std::nullopt;
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    // The key is written as the caller spells it, so a replaced line takes that spelling and loses
    // any blanks around "=".
    const std::string newLine = std::string(key) + "=" + singleLine(value);
    std::optional<size_t> sectionLine;
    size_t sectionEnd = lines_.size();
    for (size_t index = 0; index < lines_.size(); ++index) {
        if (const auto name = sectionName(lines_[index])) {
            // The next header ends the search, so later sections of the same name are never
            // edited, just as value ignores them.
            if (sectionLine) {
                sectionEnd = index;
                break;
            }
            if (sameName(*name, section)) sectionLine = index;
        } else if (sectionLine) {
            if (const auto pair = keyValue(lines_[index]); pair && sameName(pair->first, key)) {
                lines_[index] = newLine;
                return;
            }
        }
    }
    // A section not found is added at the end: setting size in view in a file without [view]
    // appends "[view]" and "size=...".
    if (!sectionLine) {
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(newLine);
        return;
    }
    // After the section's last non-blank line, so that a blank line before the next section stays.
    size_t insertAt = sectionEnd;
    while (insertAt > *sectionLine + 1 && trimmed(lines_[insertAt - 1]).empty()) --insertAt;
    // Example: header at 0, key at 1, blank at 2, next header at 3 gives sectionEnd 3 and insertAt
    // 2, so the blank line stays before the next header.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), newLine);
}

std::string IniDocument::text() const
{
    std::string out;
    for (const std::string& line : lines_) out += line + "\r\n";
    return out;
}

IniFileContent readIniFile(const std::string& path)
{
    try {
        // O_NONBLOCK keeps open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
        // terminal from becoming the controlling one.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            // ENOTDIR means a part of the path is not a folder, so the file cannot exist either.
            const bool missing = errno == ENOENT || errno == ENOTDIR;
            return {missing ? IniFileState::Missing : IniFileState::Unreadable, {}};
        }
        struct stat info {};
        std::string bytes;
        // Type and size come from the opened descriptor, so they describe the very file that is
        // read.
        bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) <= kMaxIniFileBytes;
        if (read) {
            char buffer[4096];
            while (true) {
                const ssize_t count = ::read(fd, buffer, sizeof buffer);
                if (count < 0 && errno == EINTR) continue;
                // The size limit is checked again while reading, since the file may have grown
                // after fstat.
                if (count < 0 || bytes.size() + static_cast<size_t>(count) > kMaxIniFileBytes) {
                    read = false;
                    break;
                }
                if (count == 0) break;
                bytes.append(buffer, static_cast<size_t>(count));
            }
        }
        ::close(fd);
        if (!read) return {IniFileState::Unreadable, {}};
        if (bytes.find('\0') != std::string::npos) return {IniFileState::Damaged, {}};
        return {IniFileState::Read, IniDocument::parse(bytes)};
    } catch (const std::exception&) {
        return {IniFileState::Unreadable, {}};
    }
}

bool writeIniValues(const std::string& path, std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& values)
{
    try {
        IniFileContent content = readIniFile(path);
        // A missing file goes on with an empty document and is created; a file that exists but
        // could not be used is never replaced.
        if (content.state == IniFileState::Unreadable || content.state == IniFileState::Damaged) {
            debugLogf("ini %s: not rewritten, the file could not be read", path.c_str());
            return false;
        }
        for (const auto& [key, value] : values) content.document.setValue(section, key, value);
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        // A bare file name has no parent folder, and the error_code form of create_directories
        // reports failure without throwing.
        if (!folder.empty()) std::filesystem::create_directories(folder, error);
        if (error) {
            debugLogf("ini %s: folder cannot be created (%s)", path.c_str(), error.message().c_str());
            return false;
        }
        return writeFileAtomically(path, content.document.text());
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace norvane

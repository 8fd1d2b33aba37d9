#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norvane {

// What reading one of the program's stored files gave. The three failures call for different
// care: a missing file is made from the defaults; an unreadable one holds the user's data that the
// program cannot see, so it is never written over; a damaged one is read as far as it goes and
// kept aside before it is rebuilt.
enum class StoredFileState {
    Read,
    Missing,
    Unreadable,
    Damaged,
};

// Why a file was unreadable or damaged.
enum class StoredFileFault {
    None,
    NoPermission,    // unreadable: the user may not read it or a folder on its way
    InputOutput,     // unreadable: opening or reading it failed
    NotRegularFile,  // unreadable: a folder, a device, a FIFO, a socket, a loop of links
    TooBig,          // unreadable: larger than any file the program writes
    Empty,           // damaged: no text at all
    Malformed,       // damaged: text that does not parse
    TooDeep,         // damaged: nested deeper than any file the program writes
    WrongShape,      // damaged: parses, but is not the kind of document expected
};

// A short English description, for logs ("permission denied", "not a regular file", ...).
std::string_view describeStoredFileFault(StoredFileFault fault);

// No file of the program comes near this (a full profile is about 200 KiB); the bound keeps a
// hostile file, or a link to an endless device, from exhausting memory.
inline constexpr std::size_t kMaxStoredFileSize = 16 * 1024 * 1024;

// What tells one version of a file from another: a write renamed over it brings a new inode, and
// a write in place changes its size or its times (kept to the nanosecond).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file at path (a link followed); none when it cannot be looked at.
std::optional<FileIdentity> fileIdentity(const std::string& path);
// The identity of an open file.
std::optional<FileIdentity> fileIdentity(int descriptor);

struct StoredFileBytes {
    StoredFileState state = StoredFileState::Missing;
    StoredFileFault fault = StoredFileFault::None;
    std::string bytes;  // the whole file when state is Read
    int error = 0;      // the system's error number when opening or reading failed, else 0
    FileIdentity identity;  // of the file read, when state is Read
};

// Reads the whole file at path. Only regular files are read (a link to one is followed); anything
// else is never opened, so a FIFO or a device cannot block or feed the reader. The state is Read,
// Missing or Unreadable here; the layers above decide what counts as damaged.
StoredFileBytes readStoredFile(const std::string& path, std::size_t maxSize = kMaxStoredFileSize);

// The same checks without reading the content: Read when the file exists and could be read,
// Missing, or Unreadable with its fault.
StoredFileBytes probeStoredFile(const std::string& path, std::size_t maxSize = kMaxStoredFileSize);

}  // namespace norvane

#pragma once

#include "platform/stored_file.h"

#include <json/value.h>

#include <string>
#include <string_view>

namespace norvane {

// The JSON documents the program stores: read with comments allowed, nesting and size bounded,
// and no exception ever let out.

// Every file the program keeps holds a JSON object; other texts (imports) may hold anything.
enum class JsonShape {
    Object,
    Any,
};

struct StoredJson {
    StoredFileState state = StoredFileState::Missing;
    StoredFileFault fault = StoredFileFault::None;
    Json::Value value;  // the document when state is Read, else null
    std::string bytes;  // the text as read (kept for a damaged file's copy)
    int error = 0;      // the system's error number when opening or reading failed, else 0
    FileIdentity identity;  // of the file read, when it could be read
};

// No stored document nests near this deep (a profile: six levels); it keeps a hostile file from
// exhausting the stack.
inline constexpr int kMaxStoredJsonNesting = 256;

// Parses stored text. Damaged when empty, malformed, nested too deeply or, for JsonShape::Object,
// not an object; Read otherwise.
StoredJson parseStoredJson(std::string text, JsonShape shape = JsonShape::Object);

// Reads and parses the file at path; Missing and Unreadable come from readStoredFile.
StoredJson readStoredJson(const std::string& path, JsonShape shape = JsonShape::Object);

// readStoredJson for a file of the user's, which the program rewrites: an unreadable file is
// reported for the user (reportStoredFileProblem) and a damaged one is kept aside
// (keepDamagedCopy) and logged, so that the caller may rebuild it.
StoredJson readUserJson(const std::string& path);

}  // namespace norvane

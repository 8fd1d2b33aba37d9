#pragma once

#include "platform/stored_file.h"

#include <json/value.h>

#include <string>

namespace norvane {

// Every JSON file of the program is written through these, and read through readjsonFile or
// the richer readers of platform/stored_json.h (readStoredJson, readUserJson), which tell a
// missing file from an unreadable and a damaged one.

// Reads and parses the file (comments allowed). A missing, empty, unreadable, oversized or
// malformed file gives a null value; nothing is raised.
Json::Value readjsonFile(const std::string& path);

// Writes the value in the styled layout (styledJsonText: three-space indent, keys sorted, CR LF
// line ends, text as UTF-8).
// The text goes to a temporary file in the same folder that is renamed over the target, so a
// crash or a full disk never leaves a half-written file. A file that exists but cannot be read is
// never written over: it holds data the program could not see. False when nothing was written
// (logged); the previous file is then as it was. When written is given, it gets the identity of
// the file written.
bool storeJsonFile(const std::string& path, const Json::Value& value, FileIdentity* written = nullptr);

// storeJsonFile for callers that go on the same either way.
void writejsonFile(const std::string& path, const Json::Value& value);

}  // namespace norvane

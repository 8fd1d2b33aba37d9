#pragma once

#include <json/value.h>

#include <string>

namespace norvane {

// Every JSON file of the program is read and written through these two functions.

// Reads and parses the file (comments allowed). A missing, empty, unreadable, oversized or
// malformed file gives a null value; nothing is raised.
Json::Value readjsonFile(const std::string& path);

// Writes the value in the styled layout (three-space indent, keys sorted) with CR LF line ends.
// The text goes to a temporary file in the same folder that is renamed over the target, so a
// crash or a full disk never leaves a half-written file. Failures are silent and leave the
// previous file as it was.
void writejsonFile(const std::string& path, const Json::Value& value);

}  // namespace norvane

#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

namespace norvane {

// Members of a JSON object from outside the program (a service answer, a stored file), read
// without jsoncpp's throwing conversions.

// The member's text; empty when the parent is not an object or the member is not a string.
std::string memberText(const Json::Value& parent, const char* key);

// The member as a whole number (readInteger's rules); 0 when the parent is not an object.
int64_t memberInteger(const Json::Value& parent, const char* key);

}  // namespace norvane

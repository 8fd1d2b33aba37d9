#pragma once

#include <json/value.h>

#include <string>

namespace norvane {

// A JSON value as the program's files hold it: the styled layout of the JSON library's
// StyledWriter, byte for byte (three-space indent, object members in byte order of their keys,
// arrays of short plain values on one line, comments kept), with CR LF line ends, followed by one
// line end. Text is written as UTF-8 characters; only quotes, backslashes and control characters
// are escaped (the library's writer escapes every non-ASCII character as "\u"). Every text and
// member name reads back byte for byte: bytes that are not UTF-8 are written as they are, and a
// NUL in a member name is escaped (the library's writer replaces the one and cuts the other). The
// program's files are written often and whole, so this is also several times faster than the
// library's.
std::string styledJsonText(const Json::Value& value);

}  // namespace norvane

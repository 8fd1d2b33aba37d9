#pragma once

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>

namespace norvane {

// Checked conversions of the scalars of stored JSON trees. jsoncpp's own conversions throw (and so
// end the program) on a value of the wrong type or out of range, and stored files are outside the
// program's control, so every scalar read from a tree goes through these; this file is the only
// one that calls jsoncpp's conversions.

// The value as a whole number: integers as they are, booleans as 0/1, reals truncated toward zero;
// null, strings, arrays, objects, NaN and numbers beyond 64-bit signed range read as 0.
std::int64_t readInteger(const Json::Value& value);

// The value as a 0/1 flag: any non-zero number or true reads as 1, everything else as 0.
std::uint8_t readFlag(const Json::Value& value);

// The value when it is a string, else "".
std::string readText(const Json::Value& value);

// The value when it is a whole number (an integer, or a real without fraction) in 64-bit signed
// range; empty for anything else.
std::optional<std::int64_t> readExactInteger(const Json::Value& value);

// The value when it is a whole number in 64-bit unsigned range; empty for anything else.
std::optional<std::uint64_t> readUnsigned(const Json::Value& value);

// A number clamped into [lowest, highest], reals truncated toward zero; anything that is not a
// number (booleans included) and NaN read as 0 before clamping.
std::int64_t readClampedInteger(const Json::Value& value, std::int64_t lowest, std::int64_t highest);

// A number or boolean as a real (true as 1); anything else as 0.
double readReal(const Json::Value& value);

}  // namespace norvane

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace norvane {

// A version as the update list shows it: "V%04x" for hexadecimal versions, "V%d" otherwise.
std::string formatVersion(int version, bool hexadecimal);

// A version text of the service read as a number ("%x" or "%d"): leading blanks and a sign are
// accepted, reading stops at the first other character, and a text without digits reads as 0.
// Values beyond 32 bits are capped.
int64_t parseVersion(std::string_view text, bool hexadecimal);

}  // namespace norvane

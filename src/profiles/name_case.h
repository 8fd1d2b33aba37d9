#pragma once

#include <string>
#include <string_view>

namespace norvane {

// Names in the macro list are unique without regard to case. Compares two UTF-8 names
// character by character after lower-casing each (Unicode simple case mapping where the
// system's C.UTF-8 locale provides it, ASCII otherwise). Bytes that are not valid UTF-8 compare
// only with the same bytes.
bool namesEqualIgnoringCase(std::string_view first, std::string_view second);

// True for a name that is empty or holds only white space.
bool isBlankName(std::string_view name);

// The name without the white space around it.
std::string trimmedName(std::string_view name);

}  // namespace norvane

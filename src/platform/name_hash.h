#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace norvane {

// A fixed 64-bit hash (FNV-1a) of a name as 16 lower-case hex digits. Every process computes the
// same text for the same name, so it can name files that several programs look for.
std::string nameHash(std::string_view name);
inline constexpr size_t kNameHashLength = 16;

}  // namespace norvane

#pragma once

#include <cstdint>
#include <string_view>

namespace norvane {

// The tags an interface path carries, for example "...#vid_320f&pid_5055&mi_01&col04".
inline constexpr std::string_view kVendorTag = "vid_";
inline constexpr std::string_view kProductTag = "pid_";
inline constexpr std::string_view kInterfaceTag = "&mi_";
inline constexpr std::string_view kCollectionTag = "&col";

// The hexadecimal number after the first occurrence of the four-character tag, found without
// regard to case and read as "%x" reads it; its low 16 bits. 0 when the path lacks the tag or
// no digits follow it.
uint16_t parseHexTag(std::string_view path, std::string_view tag);

}  // namespace norvane

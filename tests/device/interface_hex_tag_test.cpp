/*
 * Table-driven test of parseHexTag, which reads the hex number after a tag such as vid_ in a
 * device path. It covers lower-case hidraw paths, upper-case paths in the other path style and a
 * hex collection number. Missing tags and missing digits give 0. A 0x prefix is accepted, a value
 * too large for 16 bits keeps only its low 16 bits, and reading stops at the first non-hex
 * character.
 */
#include <gtest/gtest.h>

#include "device/hex_tag.h"

namespace norvane {
namespace {

struct TagCase {
    const char* path;
    // tag is one of the header's tag constants.
    std::string_view tag;
    uint16_t expected;
};

TEST(InterfaceHexTagTest, ReadsTheHexNumberAfterTheTag)
{
    const TagCase cases[] = {
        {"/dev/hidraw3#vid_320f&pid_5055&mi_01&col04", kVendorTag, 0x320F},
        {"/dev/hidraw3#vid_320f&pid_5055&mi_01&col04", kProductTag, 0x5055},
        {"/dev/hidraw3#vid_320f&pid_5055&mi_01&col04", kInterfaceTag, 1},
        {"/dev/hidraw3#vid_320f&pid_5055&mi_01&col04", kCollectionTag, 4},
        {"\\\\?\\HID#VID_320F&PID_50EC&MI_01&COL03#8&1a2b", kVendorTag, 0x320F},
        {"\\\\?\\HID#VID_320F&PID_50EC&MI_01&COL03#8&1a2b", kCollectionTag, 3},
        {"/dev/hidraw1#vid_320f&pid_5055&mi_01&col0a", kCollectionTag, 0x0A},
        {"/dev/hidraw5#vid_0c76&pid_1630&mi_03", kCollectionTag, 0},   // no tag: 0
        {"/dev/hidraw0#vid_320f&pid_5055", kInterfaceTag, 0},
        {"/dev/hidraw0#vid_&pid_5055", kVendorTag, 0},                  // no digits
        {"/dev/hidraw0#vid_0x1f&pid_5055", kVendorTag, 0x1F},           // "%x" takes a 0x prefix
        {"/dev/hidraw0#vid_12345678", kVendorTag, 0x5678},              // low 16 bits only
        {"/dev/hidraw0#vid_abcz", kVendorTag, 0x0ABC},                  // stops at the first non-digit
        {"/dev/hidraw0#mi_01", kInterfaceTag, 0},                       // "mi_" without "&" is not the tag
    };
    for (const TagCase& c : cases) {
        // The trace names both the path and the tag, since several cases share a path.
        SCOPED_TRACE(std::string(c.path) + " " + std::string(c.tag));
        EXPECT_EQ(parseHexTag(c.path, c.tag), c.expected);
    }
}

}  // namespace
}  // namespace norvane

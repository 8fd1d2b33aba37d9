/*
 * Builds the compile-time table of each key number's factory key code. The listed codes fill the
 * first profileKeyCount numbers, and every later number gets the empty code.
 */
#include "models/default_key_code_table.h"

#include <cstdint>

namespace norvane {
namespace {

// An ordinary key without modifier.
constexpr KeyCode usage(std::uint8_t code)
{
    // An ordinary key: leading byte 0x20, no modifier byte, the given key byte.
    return KeyCode{0x20, 0x00, code};
}

// A modifier key alone.
constexpr KeyCode modifier(std::uint8_t mask)
{
    // A modifier key alone: the mask sits in the second byte and the key byte is zero.
    return KeyCode{0x20, mask, 0x00};
}

// Both bytes after the leading 0x20 are zero.
constexpr KeyCode noKey{0x20, 0x00, 0x00};

// Key numbers 0..125 in order; the numbers above carry no key.
constexpr KeyCode profileKeyCodes[] = {
    // 0-15
    usage(0x29), usage(0x3A), usage(0x3B), usage(0x3C), usage(0x3D), usage(0x3E), usage(0x3F),
    usage(0x40), usage(0x41), usage(0x42), usage(0x43), usage(0x44), usage(0x45), usage(0x46),
    usage(0x47), usage(0x48),
    // 16-20
    KeyCode{0xA0, 0x1B, 0x00}, KeyCode{0xA0, 0x24, 0x00}, noKey, noKey, noKey,
    // 21-41
    usage(0x35), usage(0x1E), usage(0x1F), usage(0x20), usage(0x21), usage(0x22), usage(0x23),
    usage(0x24), usage(0x25), usage(0x26), usage(0x27), usage(0x2D), usage(0x2E), usage(0x2A),
    usage(0x49), usage(0x4A), usage(0x4B), usage(0x53), usage(0x54), usage(0x55), usage(0x56),
    // 42-62
    usage(0x2B), usage(0x14), usage(0x1A), usage(0x08), usage(0x15), usage(0x17), usage(0x1C),
    usage(0x18), usage(0x0C), usage(0x12), usage(0x13), usage(0x2F), usage(0x30), usage(0x31),
    usage(0x4C), usage(0x4D), usage(0x4E), usage(0x5F), usage(0x60), usage(0x61), usage(0x32),
    // 63-83
    usage(0x39), usage(0x04), usage(0x16), usage(0x07), usage(0x09), usage(0x0A), usage(0x0B),
    usage(0x0D), usage(0x0E), usage(0x0F), usage(0x33), usage(0x34), usage(0x28), usage(0x5C),
    usage(0x5D), usage(0x5E), usage(0x8A), usage(0x8B), usage(0x90), usage(0x91), usage(0x88),
    // 84-95
    modifier(0x02), usage(0x1D), usage(0x1B), usage(0x06), usage(0x19), usage(0x05), usage(0x11),
    usage(0x10), usage(0x36), usage(0x37), usage(0x38), modifier(0x20),
    // 96-104
    usage(0x52), usage(0x59), usage(0x5A), usage(0x5B), usage(0x87), usage(0x89), usage(0x64),
    usage(0x85), noKey,
    // 105-112
    modifier(0x01), modifier(0x08), modifier(0x04), usage(0x2C), modifier(0x40),
    KeyCode{0xA0, 0x01, 0x00}, usage(0x65), modifier(0x10),
    // 113-119
    usage(0x50), usage(0x51), usage(0x4F), usage(0x62), usage(0x63), usage(0x58), usage(0x57),
    // 120-125
    KeyCode{0xD0, 0xA2, 0x01}, KeyCode{0xD0, 0xA2, 0x02}, KeyCode{0xD0, 0xA2, 0x03},
    KeyCode{0xD0, 0xA2, 0x04}, KeyCode{0xD0, 0xA2, 0x05}, modifier(0x80),
};
// Any entry added to or dropped from the list would shift every later key number, so a length
// mismatch stops the build.
static_assert(std::size(profileKeyCodes) == profileKeyCount);

constexpr std::array<KeyCode, keyNumberCount> buildTable()
{
    std::array<KeyCode, keyNumberCount> table{};
    // Numbers from profileKeyCount up to keyNumberCount − 1 are filled with noKey. If the list
    // were longer than keyNumberCount, its extra entries would be left out.
    for (std::size_t key = 0; key < keyNumberCount; ++key) {
        table[key] = key < profileKeyCount ? profileKeyCodes[key] : noKey;
    }
    return table;
}

}  // namespace

// Constant initialisation fixes the table before any dynamic initialiser runs, so other static
// objects can read it safely during start-up.
constinit const std::array<KeyCode, keyNumberCount> DefaultKeyCodeTable = buildTable();

}  // namespace norvane

/*
 * Hashes a name byte by byte with 64-bit FNV-1a and returns the hash as 16 zero-padded lower-case
 * hex digits.
 */
#include "platform/name_hash.h"

#include <cstdint>
#include <cstdio>

namespace norvane {

std::string nameHash(std::string_view name)
{
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : name) {
        // Each byte is taken as unsigned, so a byte above 0x7F hashes the same whether char is
        // signed or not.
        hash ^= static_cast<uint8_t>(c);
        hash *= 0x100000001b3ULL;
    }
    // Room for the 16 digits and the terminating NUL.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace norvane

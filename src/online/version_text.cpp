/*
 * Turns version numbers into the list's "V" texts and reads the service's version texts back as
 * numbers clamped to 32 bits.
 */
#include "online/version_text.h"

#include <cstdio>
#include <cstdlib>

namespace norvane {

std::string formatVersion(int version, bool hexadecimal)
{
    char text[16];
    if (hexadecimal) {
        // The cast prints a negative version as its bits, so -1 gives "Vffffffff".
        std::snprintf(text, sizeof text, "V%04x", static_cast<unsigned>(version));
    } else {
        std::snprintf(text, sizeof text, "V%d", version);
    }
    return text;
}

int64_t parseVersion(std::string_view text, bool hexadecimal)
{
    // strtoll needs a terminated string, which a string_view need not be.
    const std::string copy(text);
    const long long value = std::strtoll(copy.c_str(), nullptr, hexadecimal ? 16 : 10);
    constexpr long long kLimit = 0xFFFFFFFFLL;
    if (value > kLimit) return kLimit;
    if (value < -kLimit) return -kLimit;
    return value;
}

}  // namespace norvane

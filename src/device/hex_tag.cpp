#include "device/hex_tag.h"

#include <algorithm>
#include <cctype>

namespace norvane {
namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool equalIgnoringCase(char a, char b)
{
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

uint16_t parseHexTag(std::string_view path, std::string_view tag)
{
    if (tag.empty()) return 0;
    const auto found = std::search(path.begin(), path.end(), tag.begin(), tag.end(), equalIgnoringCase);
    if (found == path.end()) return 0;
    std::string_view rest = path.substr(static_cast<size_t>(found - path.begin()) + tag.size());

    // "%x" skips white space and takes a sign and a "0x" prefix before the digits.
    size_t position = 0;
    while (position < rest.size() && std::isspace(static_cast<unsigned char>(rest[position]))) ++position;
    bool negative = false;
    if (position < rest.size() && (rest[position] == '+' || rest[position] == '-')) negative = rest[position++] == '-';
    if (position + 2 < rest.size() && rest[position] == '0' && (rest[position + 1] == 'x' || rest[position + 1] == 'X') &&
        hexDigit(rest[position + 2]) >= 0)
        position += 2;

    // Only the low 16 bits are kept, so digits beyond them may wrap freely.
    uint32_t value = 0;
    for (; position < rest.size() && hexDigit(rest[position]) >= 0; ++position)
        value = value * 16 + static_cast<uint32_t>(hexDigit(rest[position]));
    if (negative) value = 0u - value;
    return static_cast<uint16_t>(value);
}

}  // namespace norvane

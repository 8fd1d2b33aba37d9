/*
 * Case-insensitive comparison and white-space helpers for names. namesEqualIgnoringCase walks both
 * UTF-8 strings with nextCharacter, which maps each malformed byte to a value above the Unicode
 * range. It then lowers each decoded character through a wide ctype facet that is built once.
 */
#include "profiles/name_case.h"

#include <locale>
#include <stdexcept>

namespace norvane {
namespace {

const std::ctype<wchar_t>& caseFacet()
{
    // Built once on first use; where the system lacks the C.UTF-8 locale the constructor throws
    // runtime_error and the classic locale is used instead.
    static const std::locale locale = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    return std::use_facet<std::ctype<wchar_t>>(locale);
}

// Bytes of a broken sequence map into a range no valid character decodes to.
constexpr char32_t kInvalidByteBase = 0x110000;

// Decodes the character at position, advances past it.
char32_t nextCharacter(std::string_view text, std::size_t& position)
{
    const auto lead = static_cast<unsigned char>(text[position]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    // Leads C0 and C1 could only start overlong two-byte forms, so they fall through as invalid.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    }
    // A lone continuation byte, a lead of F5..FF or a sequence cut off by the end consumes one
    // byte only; for example "\xE2\x82" at the end of the text yields 0x1100E2.
    if (length == 0 || position + length > text.size()) {
        ++position;
        return kInvalidByteBase + lead;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[position + i]);
        if ((next & 0xC0) != 0x80) {
            ++position;
            return kInvalidByteBase + lead;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Three- and four-byte forms holding a value that a shorter form could encode are rejected, as
    // are surrogates and values past 0x10FFFF.
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++position;
        return kInvalidByteBase + lead;
    }
    position += length;
    return value;
}

char32_t lowerCase(char32_t character)
{
    if (character >= kInvalidByteBase) return character;
    return static_cast<char32_t>(caseFacet().tolower(static_cast<wchar_t>(character)));
}

}  // namespace

bool namesEqualIgnoringCase(std::string_view first, std::string_view second)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < first.size() && j < second.size()) {
        if (lowerCase(nextCharacter(first, i)) != lowerCase(nextCharacter(second, j))) return false;
    }
    // Leaving the loop with one side unfinished means the other still has characters, as with "ab"
    // against "abc", which is unequal here.
    return i == first.size() && j == second.size();
}

namespace {
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
}

bool isBlankName(std::string_view name)
{
    return name.find_first_not_of(kWhiteSpace) == std::string_view::npos;
}

std::string trimmedName(std::string_view name)
{
    const std::size_t first = name.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    // The length runs from the first to the last non-blank byte inclusive: "  ab " gives first 2,
    // last 3, length 2.
    return std::string(name.substr(first, name.find_last_not_of(kWhiteSpace) - first + 1));
}

}  // namespace norvane

/*
 * Reads a language file into memory, refusing it past kMaxFileBytes, then scans it tag by tag with
 * plain string searches rather than a full XML parser. Comments and processing instructions are
 * skipped, and Language start and end tags decide where Text elements may stand. Each Text
 * element's key attribute and content go through the reference resolver, which encodes numeric
 * references as UTF-8. Any malformed piece makes parse return an empty LanguageTexts rather than a
 * partial one, and find then looks keys up in the resulting map.
 */
#include "models/keyboard_commands/language_texts.h"

#include <fstream>
#include <optional>

namespace norvane::commands {
namespace {

// The six ASCII white-space characters, tested directly so the result depends neither on the
// locale nor on whether char is signed.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Encodes a code point in one to four UTF-8 bytes chosen by its range; e.g. 0x2060 is below
// 0x10000, so it takes three bytes: 0xE2, 0x81, 0xA0. The only caller passes values
// numericReference accepted, so code is at most 0x10FFFF.
void appendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// The value of a numeric character reference ("#10", "#x2060"); none when malformed or not a
// character XML allows.
std::optional<uint32_t> numericReference(std::string_view digits)
{
    // Only a lowercase x marks hexadecimal; "#X10" fails because 'X' is not a decimal digit.
    const bool hex = digits.starts_with("x");
    if (hex) digits.remove_prefix(1);
    // Rejects "#" and "#x" with no digits. The eight-digit cap keeps the value from wrapping:
    // eight hex digits reach at most 0xFFFFFFFF and eight decimal digits 99999999, both within
    // uint32_t before the range check.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (const char c : digits) {
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        // e.g. "x2060" builds 0x2, 0x20, 0x206, 0x2060.
        value = value * (hex ? 16 : 10) + digit;
    }
    // Zero, values beyond the Unicode range and surrogate halves are refused, since none of them
    // is a character UTF-8 can carry.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return value;
}

// The text with its entity and character references resolved; none when one is malformed.
std::optional<std::string> resolved(std::string_view text)
{
    std::string out;
    while (!text.empty()) {
        const size_t amp = text.find('&');
        // Copies the text up to the next '&'; when there is none, substr with npos copies the
        // whole rest and the loop ends.
        out.append(text.substr(0, amp));
        if (amp == std::string_view::npos) break;
        // A reference runs to the next ';'; an '&' with no ';' after it makes the whole text fail.
        const size_t end = text.find(';', amp);
        if (end == std::string_view::npos) return std::nullopt;
        // The part between '&' and ';', e.g. "#x2060" for "&#x2060;", whose digits go to
        // numericReference without the '#'.
        const std::string_view name = text.substr(amp + 1, end - amp - 1);
        if (name == "lt") {
            out.push_back('<');
        } else if (name == "gt") {
            out.push_back('>');
        } else if (name == "amp") {
            out.push_back('&');
        } else if (name == "quot") {
            out.push_back('"');
        } else if (name == "apos") {
            out.push_back('\'');
        } else if (name.starts_with("#")) {
            const std::optional<uint32_t> code = numericReference(name.substr(1));
            if (!code) return std::nullopt;
            appendUtf8(out, *code);
        } else {
            // Any other named entity is unknown here and fails the whole text.
            return std::nullopt;
        }
        text.remove_prefix(end + 1);
    }
    return out;
}

// The value of the attribute in a start tag's attribute text, unresolved; none when absent.
std::optional<std::string_view> attribute(std::string_view attributes, std::string_view name)
{
    size_t at = 0;
    // Each pass skips white space, takes the name before the next '=' and requires a value in
    // matching quotes. E.g. in " id='a' key=\"b\"" the first pass reads id and moves past 'a', and
    // the second returns b. Anything not of the form name="value" ends the search with none.
    while (at < attributes.size()) {
        while (at < attributes.size() && isSpace(attributes[at])) ++at;
        const size_t equals = attributes.find('=', at);
        if (equals == std::string_view::npos) return std::nullopt;
        // The name is trimmed, so "key = 'x'" matches as well.
        const std::string_view attributeName = trimmed(attributes.substr(at, equals - at));
        size_t quote = equals + 1;
        while (quote < attributes.size() && isSpace(attributes[quote])) ++quote;
        if (quote >= attributes.size() || (attributes[quote] != '"' && attributes[quote] != '\'')) return std::nullopt;
        const size_t close = attributes.find(attributes[quote], quote + 1);
        if (close == std::string_view::npos) return std::nullopt;
        if (attributeName == name) return attributes.substr(quote + 1, close - quote - 1);
        at = close + 1;
    }
    return std::nullopt;
}

}  // namespace

LanguageTexts LanguageTexts::fromFile(const std::string& path)
{
    // Binary mode keeps the bytes as they are, with no newline translation.
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::string document;
    char buffer[64 * 1024];
    // Reads in 64 KiB blocks; the gcount test keeps the last short block, for which read reports
    // failure yet has stored bytes.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        document.append(buffer, static_cast<size_t>(file.gcount()));
        // Checked after each block, so an oversized file is refused once the text passes the
        // limit.
        if (document.size() > kMaxFileBytes) return {};
    }
    return parse(document);
}

LanguageTexts LanguageTexts::parse(std::string_view document)
{
    LanguageTexts texts;
    // True only between a <Language> start tag and its end tag; a Text element outside that range
    // fails the whole document.
    bool inLanguage = false;
    size_t at = 0;
    while ((at = document.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = document.substr(at);
        // Comments are skipped whole, so tags inside them are never read; an unterminated comment
        // fails the document.
        if (rest.starts_with("<!--")) {
            const size_t end = document.find("-->", at + 4);
            if (end == std::string_view::npos) return {};
            at = end + 3;
            continue;
        }
        // Processing instructions, such as the XML declaration, are skipped the same way.
        if (rest.starts_with("<?")) {
            const size_t end = document.find("?>", at + 2);
            if (end == std::string_view::npos) return {};
            at = end + 2;
            continue;
        }
        const size_t tagEnd = document.find('>', at);
        if (tagEnd == std::string_view::npos) return {};
        std::string_view tag = document.substr(at + 1, tagEnd - at - 1);
        at = tagEnd + 1;
        // A trailing '/' marks an empty element; it is dropped so the name and attributes read as
        // in a start tag.
        const bool selfClosing = tag.ends_with("/");
        if (selfClosing) tag.remove_suffix(1);
        // The element name ends at the first white space; min turns the npos of a tag with no
        // attributes into the tag's length.
        const size_t nameEnd = std::min(tag.size(), tag.find_first_of(" \t\r\n"));
        const std::string_view element = tag.substr(0, nameEnd);
        if (element == "Language") {
            // A self-closing <Language/> has no content, so Text elements after it still stand
            // outside.
            inLanguage = !selfClosing;
            continue;
        }
        if (element == "/Language") {
            inLanguage = false;
            continue;
        }
        // Other elements and end tags are passed over, and scanning continues inside them.
        if (element != "Text") continue;
        if (!inLanguage) return {};

        const std::optional<std::string_view> key = attribute(tag.substr(nameEnd), "key");
        std::optional<std::string> resolvedKey = key ? resolved(*key) : std::nullopt;
        // A Text element needs a key that stays non-empty after its references are resolved.
        if (!resolvedKey || resolvedKey->empty()) return {};
        std::string_view text;
        if (!selfClosing) {
            // The content runs to the first "</Text>" after the start tag, and at moves past its
            // seven characters.
            const size_t close = document.find("</Text>", at);
            if (close == std::string_view::npos) return {};
            text = document.substr(at, close - at);
            at = close + 7;
            // Text elements hold text only.
            if (text.find('<') != std::string_view::npos) return {};
        }
        // A self-closing <Text key="k"/> leaves text empty, which resolves to an empty string and
        // is stored as the key's text.
        std::optional<std::string> value = resolved(text);
        if (!value) return {};
        // Trimming comes after resolving, so a reference that yields white space at either end is
        // trimmed too: "&#32;x" is stored as "x".
        texts.texts_[std::move(*resolvedKey)] = std::string(trimmed(*value));
    }
    return texts;
}

const std::string* LanguageTexts::find(std::string_view key) const
{
    // The map is keyed by std::string, so a temporary string is built for the lookup.
    const auto found = texts_.find(std::string(key));
    return found == texts_.end() ? nullptr : &found->second;
}

}  // namespace norvane::commands

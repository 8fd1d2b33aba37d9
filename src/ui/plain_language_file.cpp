/*
 * Reads a narrow XML form of language files by hand. The bytes are decoded as UTF-8 and screened
 * for characters. A Reader then walks a string view by position: declaration, comments, the
 * Language start tag, each Text element, the end tag, and trailing comments. Every step fails on
 * anything outside that form, and readPlainLanguageFile then returns none, never a partial file.
 * resolved expands entities and character references for both attribute values and text content.
 */
#include "ui/plain_language_file.h"

#include <QStringDecoder>
#include <QStringView>

#include <utility>
#include <vector>

namespace norvane::ui {
namespace {

// Characters XML allows; a carriage return is left to the general reader, which folds line ends.
bool allowedCharacters(QStringView text)
{
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // A carriage return is below 0x20 and not allowed here, so such files fall to the general
        // reader. U+FFFE and U+FFFF are not XML characters.
        if ((code < 0x20 && code != u'\t' && code != u'\n') || code == 0xFFFE || code == 0xFFFF) return false;
    }
    return true;
}

bool isValidCodePoint(char32_t code)
{
    // These are the XML 1.0 Char ranges.
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// A character reference's digits ("10", "x2060"); none when malformed or not an XML character.
std::optional<char32_t> characterReference(QStringView digits)
{
    const bool hex = digits.startsWith(u'x');
    if (hex) digits = digits.mid(1);
    // Capping at 8 digits keeps the value inside char32_t: "xFFFFFFFF" and "99999999" both fit.
    // The value cannot overflow before the validity check.
    if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
    char32_t value = 0;
    for (const QChar c : digits) {
        int digit = -1;
        if (c >= u'0' && c <= u'9') {
            digit = c.unicode() - u'0';
        } else if (hex && c >= u'a' && c <= u'f') {
            digit = c.unicode() - u'a' + 10;
        } else if (hex && c >= u'A' && c <= u'F') {
            digit = c.unicode() - u'A' + 10;
        }
        if (digit < 0) return std::nullopt;
        // Example: "x2060" accumulates 2, 0x20, 0x206, 0x2060, which is 8288.
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    if (!isValidCodePoint(value)) return std::nullopt;
    return value;
}

// Character data or an attribute value with its references resolved; none when one is malformed
// or unknown, or a character stands there that XML wants escaped.
std::optional<QString> resolved(QStringView text)
{
    QString out;
    out.reserve(text.size());
    while (!text.isEmpty()) {
        const qsizetype amp = text.indexOf(u'&');
        const QStringView plain = text.left(amp < 0 ? text.size() : amp);
        // XML requires a literal '<' and the sequence "]]>" to be escaped in text. Only the span
        // before the next '&' is checked here; later spans get checked on later iterations.
        if (plain.contains(u'<') || plain.contains(u"]]>")) return std::nullopt;
        out += plain;
        if (amp < 0) break;
        const qsizetype end = text.indexOf(u';', amp);
        // An '&' without a closing ';' is malformed.
        if (end < 0) return std::nullopt;
        const QStringView name = text.mid(amp + 1, end - amp - 1);
        if (name == u"lt") {
            out += u'<';
        } else if (name == u"gt") {
            out += u'>';
        } else if (name == u"amp") {
            out += u'&';
        } else if (name == u"quot") {
            out += u'"';
        } else if (name == u"apos") {
            out += u'\'';
        } else if (name.startsWith(u'#')) {
            const std::optional<char32_t> code = characterReference(name.mid(1));
            if (!code) return std::nullopt;
            // fromUcs4 yields a surrogate pair for code points above 0xFFFF.
            out += QString::fromUcs4(&*code, 1);
        } else {
            // Any other named entity would need a DTD, which this form does not support.
            return std::nullopt;
        }
        text = text.mid(end + 1);
    }
    return out;
}

bool isNameStart(QChar c)
{
    // Names are ASCII only; a file with other name characters is left to the general reader.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameCharacter(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

class Reader {
public:
    explicit Reader(QStringView text) : text_(text) {}

    bool atEnd() const { return at_ >= text_.size(); }
    bool startsWith(QStringView prefix) const { return text_.mid(at_).startsWith(prefix); }
    bool skip(QStringView prefix)
    {
        if (!startsWith(prefix)) return false;
        at_ += prefix.size();
        return true;
    }
    bool skipSpace()
    {
        const qsizetype from = at_;
        while (!atEnd() && (text_[at_] == u' ' || text_[at_] == u'\t' || text_[at_] == u'\n')) ++at_;
        return at_ > from;
    }
    // White space and comments; false for a malformed comment.
    bool skipSpaceAndComments()
    {
        for (;;) {
            skipSpace();
            if (!skip(u"<!--")) return true;
            const qsizetype end = text_.indexOf(u"-->", at_);
            if (end < 0) return false;
            const QStringView comment = text_.mid(at_, end - at_);
            // XML forbids "--" inside a comment and a comment ending in "--->".
            if (comment.contains(u"--") || comment.endsWith(u'-')) return false;
            at_ = end + 3;
        }
    }
    // The tag name at hand when it is exactly this one.
    bool skipTagName(QStringView name)
    {
        if (!startsWith(name)) return false;
        const qsizetype after = at_ + name.size();
        // Example: "Language2" or "Text-a" does not match "Language" or "Text".
        if (after < text_.size() && isNameCharacter(text_[after])) return false;
        at_ = after;
        return true;
    }
    // One attribute at hand, name="value", added to the list. False for anything but a plain
    // attribute given once, with its value on one line.
    bool readAttribute(std::vector<std::pair<QString, QString>>& attributes)
    {
        if (atEnd() || !isNameStart(text_[at_])) return false;
        const qsizetype nameStart = at_;
        while (!atEnd() && isNameCharacter(text_[at_])) ++at_;
        QString name = text_.mid(nameStart, at_ - nameStart).toString();
        skipSpace();
        if (!skip(u"=")) return false;
        skipSpace();
        if (atEnd() || (text_[at_] != u'"' && text_[at_] != u'\'')) return false;
        const QChar quote = text_[at_++];
        // The value runs to the next matching quote, so the other quote character may appear
        // inside it.
        const qsizetype end = text_.indexOf(quote, at_);
        if (end < 0) return false;
        const QStringView raw = text_.mid(at_, end - at_);
        at_ = end + 1;
        // The general reader turns tabs and line ends in values into blanks.
        if (raw.contains(u'\t') || raw.contains(u'\n')) return false;
        std::optional<QString> value = resolved(raw);
        if (!value) return false;
        for (const auto& attribute : attributes) {
            // An attribute given twice makes the tag invalid.
            if (attribute.first == name) return false;
        }
        attributes.emplace_back(std::move(name), std::move(*value));
        return true;
    }
    // The attributes of a start tag up to its end; `closed` tells "/>".
    bool readAttributes(std::vector<std::pair<QString, QString>>& attributes, bool& closed)
    {
        attributes.clear();
        for (;;) {
            const bool spaced = skipSpace();
            if (skip(u">")) {
                closed = false;
                return true;
            }
            if (skip(u"/>")) {
                closed = true;
                return true;
            }
            // Attributes must be set apart by white space, so `<Text key="a"name="b">` is
            // rejected.
            if (!spaced || !readAttribute(attributes)) return false;
        }
    }
    // Character data up to the next tag.
    QStringView characterData()
    {
        const qsizetype end = text_.indexOf(u'<', at_);
        const qsizetype stop = end < 0 ? text_.size() : end;
        const QStringView data = text_.mid(at_, stop - at_);
        at_ = stop;
        return data;
    }

private:
    QStringView text_;
    qsizetype at_ = 0;
};

std::optional<QString> attributeValue(const std::vector<std::pair<QString, QString>>& attributes, QStringView name)
{
    for (const auto& [attributeName, value] : attributes) {
        if (attributeName == name) return value;
    }
    return std::nullopt;
}

// `<?xml version="1.0" encoding="utf-8"?>` at the very start, the encoding and a standalone
// flag optional.
bool skipDeclaration(Reader& reader)
{
    if (!reader.skip(u"<?xml")) return true;
    std::vector<std::pair<QString, QString>> attributes;
    for (;;) {
        const bool spaced = reader.skipSpace();
        if (reader.skip(u"?>")) break;
        if (!spaced || !reader.readAttribute(attributes)) return false;
    }
    size_t next = 0;
    // take accepts attributes only in the order version, encoding, standalone. An attribute out of
    // order or unknown remains unconsumed, and the final count check fails.
    const auto take = [&](QStringView name) {
        if (next >= attributes.size() || attributes[next].first != name) return std::optional<QString>();
        return std::optional<QString>(attributes[next++].second);
    };
    // The version is required and must be 1.0.
    if (take(u"version") != QStringLiteral("1.0")) return false;
    if (const std::optional<QString> encoding = take(u"encoding");
        encoding && encoding->compare(u"utf-8", Qt::CaseInsensitive) != 0) {
        return false;
    }
    if (const std::optional<QString> standalone = take(u"standalone"); standalone && *standalone != u"yes" && *standalone != u"no") {
        return false;
    }
    return next == attributes.size();
}

}  // namespace

std::optional<PlainLanguageFile> readPlainLanguageFile(const QByteArray& data)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(data);
    // Invalid UTF-8 sets the decoder's error flag, and the file then goes to the general reader.
    if (decoder.hasError() || !allowedCharacters(text)) return std::nullopt;
    Reader reader(text);
    if (!skipDeclaration(reader) || !reader.skipSpaceAndComments()) return std::nullopt;

    PlainLanguageFile file;
    std::vector<std::pair<QString, QString>> attributes;
    bool closed = false;
    // The root must be exactly <Language>. A self-closed <Language/> yields a file with no texts.
    if (!reader.skip(u"<") || !reader.skipTagName(u"Language") || !reader.readAttributes(attributes, closed)) {
        return std::nullopt;
    }
    // A missing name attribute leaves the name empty, so the manager keeps its own.
    file.name = attributeValue(attributes, u"name");
    while (!closed) {
        // Only white space and comments may stand between Text elements; stray text rejects the
        // file.
        if (!reader.characterData().trimmed().isEmpty() || !reader.skipSpaceAndComments()) return std::nullopt;
        if (reader.skip(u"</")) {
            if (!reader.skipTagName(u"Language")) return std::nullopt;
            reader.skipSpace();
            if (!reader.skip(u">")) return std::nullopt;
            break;
        }
        bool textClosed = false;
        if (!reader.skip(u"<") || !reader.skipTagName(u"Text") || !reader.readAttributes(attributes, textClosed)) {
            return std::nullopt;
        }
        const std::optional<QString> key = attributeValue(attributes, u"key");
        // A missing, empty or repeated key rejects the whole file.
        if (!key || key->isEmpty() || file.texts.contains(*key)) return std::nullopt;
        QString value;
        if (!textClosed) {
            // The content stops at the next '<'. A child element, comment or CDATA inside Text
            // therefore fails the "</Text" check.
            std::optional<QString> content = resolved(reader.characterData());
            if (!content || !reader.skip(u"</") || !reader.skipTagName(u"Text")) return std::nullopt;
            reader.skipSpace();
            if (!reader.skip(u">")) return std::nullopt;
            // Trimming gives the same text the general reader does.
            value = content->trimmed();
        }
        // A self-closed <Text/> stores an empty text for its key.
        file.texts.insert(*key, value);
    }
    // Only white space and comments may follow the root.
    if (!reader.skipSpaceAndComments() || !reader.atEnd()) return std::nullopt;
    return file;
}

}  // namespace norvane::ui

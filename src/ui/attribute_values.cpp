/*
 * Parses the text of skin attributes into typed values and gives an empty optional for any text
 * that does not fit. Margins, sizes and edge rectangles build on parseIntList, which builds on
 * parseInt. parseImageString runs parseAttributeList and then reads each pair with the number
 * parsers.
 */
#include "ui/attribute_values.h"


namespace norvane::ui {

std::optional<uint32_t> parseColor(QStringView text)
{
    QStringView digits = text.trimmed();
    if (digits.startsWith(u'#')) {
        digits = digits.mid(1);
    } else if (digits.startsWith(u"0x", Qt::CaseInsensitive)) {
        digits = digits.mid(2);
    }
    // Only six or eight digits pass, so a short form such as "#FFF" fails.
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    bool ok = false;
    uint32_t value = digits.toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    // Six digits carry no alpha, so the colour is made opaque: "#336699" gives 0xFF336699.
    if (digits.size() == 6) value |= 0xFF000000u;
    return value;
}

QColor toQColor(uint32_t argb)
{
    return QColor::fromRgba(argb);
}

std::optional<bool> parseBool(QStringView text)
{
    QStringView value = text.trimmed();
    // The words ignore case but the digits must match exactly: "TRUE" gives true, and "2" gives no
    // value.
    if (value.compare(u"true", Qt::CaseInsensitive) == 0 || value == u"1") return true;
    if (value.compare(u"false", Qt::CaseInsensitive) == 0 || value == u"0") return false;
    return std::nullopt;
}

std::optional<int> parseInt(QStringView text)
{
    bool ok = false;
    int value = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

std::optional<std::vector<int>> parseIntList(QStringView text, int count)
{
    const auto parts = text.split(u',');
    // The number of parts must equal count, so "1,2,3" asked for 4 fails. An empty text splits
    // into one empty part, which then fails parseInt.
    if (parts.size() != count) return std::nullopt;
    std::vector<int> values;
    values.reserve(count);
    for (QStringView part : parts) {
        auto value = parseInt(part);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

std::optional<QMargins> parseMargins(QStringView text)
{
    auto values = parseIntList(text, 4);
    if (!values) return std::nullopt;
    return QMargins((*values)[0], (*values)[1], (*values)[2], (*values)[3]);
}

std::optional<QSize> parseSize(QStringView text)
{
    auto values = parseIntList(text, 2);
    if (!values) return std::nullopt;
    return QSize((*values)[0], (*values)[1]);
}

std::optional<QRect> parseEdgeRect(QStringView text)
{
    auto values = parseIntList(text, 4);
    if (!values) return std::nullopt;
    const auto& v = *values;
    // Right and bottom are exclusive, so the size is their plain difference: "10,20,50,40" becomes
    // a rectangle at 10,20 of 40 by 20.
    return QRect(v[0], v[1], v[2] - v[0], v[3] - v[1]);
}

std::optional<AttributeList> parseAttributeList(QStringView text)
{
    AttributeList result;
    qsizetype at = 0;
    const qsizetype size = text.size();
    auto skipBlanks = [&] {
        while (at < size && text[at].isSpace()) ++at;
    };
    skipBlanks();
    // A name runs up to "=" or a blank, and blanks may surround the "=". The value runs to the
    // next quote of its own kind, so the other kind may appear inside it.
    while (at < size) {
        const qsizetype nameStart = at;
        while (at < size && text[at] != u'=' && !text[at].isSpace()) ++at;
        QString name = text.mid(nameStart, at - nameStart).toString();
        skipBlanks();
        // An empty name, a missing "=" or text that ends after the name rejects the whole list, as
        // does an unclosed quote below.
        if (name.isEmpty() || at >= size || text[at] != u'=') return std::nullopt;
        ++at;
        skipBlanks();
        if (at >= size || (text[at] != u'\'' && text[at] != u'"')) return std::nullopt;
        const QChar quote = text[at++];
        const qsizetype valueStart = at;
        while (at < size && text[at] != quote) ++at;
        if (at >= size) return std::nullopt;
        result.emplace_back(std::move(name), text.mid(valueStart, at - valueStart).toString());
        ++at;
        // Each pair must be followed by a blank or the end, so "a='1'b='2'" fails.
        if (at < size && !text[at].isSpace()) return std::nullopt;
        skipBlanks();
    }
    return result;
}

std::optional<ImageSpec> parseImageString(QStringView text)
{
    ImageSpec image;
    QStringView trimmed = text.trimmed();
    // Text without any "=" is taken whole as a file name, with no further check.
    if (!trimmed.contains(u'=')) {
        image.file = trimmed.toString();
        return image;
    }
    auto pairs = parseAttributeList(trimmed);
    if (!pairs) return std::nullopt;
    // A later pair overwrites an earlier one, and "file" and "res" set the same field. Any unknown
    // name fails the whole string.
    for (const auto& [name, value] : *pairs) {
        if (name == u"file" || name == u"res") {
            image.file = value;
        } else if (name == u"source") {
            image.source = parseEdgeRect(value);
            if (!image.source) return std::nullopt;
        } else if (name == u"corner") {
            auto corner = parseMargins(value);
            if (!corner) return std::nullopt;
            image.corner = *corner;
        } else if (name == u"dest") {
            image.dest = parseEdgeRect(value);
            if (!image.dest) return std::nullopt;
        } else if (name == u"fade") {
            auto fade = parseInt(value);
            if (!fade || *fade < 0 || *fade > 255) return std::nullopt;
            image.fade = *fade;
        } else {
            return std::nullopt;
        }
    }
    if (image.file.isEmpty()) return std::nullopt;
    return image;
}

std::optional<Qt::Alignment> parseAlignment(QStringView text, Qt::Alignment current)
{
    // Only the axes that the words name change; the other axis keeps its part of the current
    // value, so "left" on AlignVCenter gives AlignLeft | AlignVCenter.
    Qt::Alignment horizontal = current & Qt::AlignHorizontal_Mask;
    Qt::Alignment vertical = current & Qt::AlignVertical_Mask;
    // Words are separated by blanks, "|" or ","; a plain loop spares skins the regular-expression
    // engine, which would be loaded and compiled for this alone.
    std::vector<QStringView> words;
    qsizetype start = 0;
    // Running up to text.size() inclusive treats the end as one more separator, so the last word
    // is kept. Runs of separators yield no empty words.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !text[at].isSpace() && text[at] != u'|' && text[at] != u',') continue;
        if (at > start) words.push_back(text.mid(start, at - start));
        start = at + 1;
    }
    if (words.empty()) return std::nullopt;
    // A later word on the same axis overrides an earlier one, and any unknown word fails the whole
    // text.
    for (const QStringView word : words) {
        if (word == u"left") horizontal = Qt::AlignLeft;
        else if (word == u"center") horizontal = Qt::AlignHCenter;
        else if (word == u"right") horizontal = Qt::AlignRight;
        else if (word == u"top") vertical = Qt::AlignTop;
        else if (word == u"vcenter") vertical = Qt::AlignVCenter;
        else if (word == u"bottom") vertical = Qt::AlignBottom;
        else return std::nullopt;
    }
    return horizontal | vertical;
}

}  // namespace norvane::ui

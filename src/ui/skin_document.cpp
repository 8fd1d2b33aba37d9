/*
 * Reads a skin file into a tree of SkinElement values. readSkinDocument reads the bytes with
 * readSkinFile and passes them to parseSkinDocument, which walks the QXmlStreamReader tokens while
 * keeping a stack of the open elements. Attributes keep their document order, and lookups scan
 * them linearly, returning the first match.
 */
#include "ui/skin_document.h"

#include <QFile>
#include <QXmlStreamReader>

namespace norvane::ui {

bool SkinElement::hasAttribute(QStringView attributeName) const
{
    for (const auto& [name, value] : attributes) {
        if (name == attributeName) return true;
    }
    return false;
}

QString SkinElement::attribute(QStringView attributeName, const QString& fallback) const
{
    for (const auto& [name, value] : attributes) {
        if (name == attributeName) return value;
    }
    // The fallback is used only when the attribute is absent; a present but empty attribute
    // returns an empty string.
    return fallback;
}

SkinResult parseSkinDocument(const QByteArray& data, const QString& displayName, SkinElement& root)
{
    QXmlStreamReader reader(data);
    std::vector<SkinElement*> open;
    bool haveRoot = false;
    // root is reset so nothing from earlier content survives a new parse.
    root = SkinElement{};
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            SkinElement* element = nullptr;
            if (open.empty()) {
                if (haveRoot) {
                    return SkinResult::failure(displayName, static_cast<int>(reader.lineNumber()),
                                               QStringLiteral("more than one root element"));
                }
                haveRoot = true;
                element = &root;
            } else {
                open.back()->children.emplace_back();
                // Only the innermost open element's children grow, and an element's siblings are
                // added only after it closes, so the pointers on the stack stay valid.
                element = &open.back()->children.back();
            }
            element->name = reader.name().toString();
            element->line = static_cast<int>(reader.lineNumber());
            for (const auto& attribute : reader.attributes()) {
                element->attributes.emplace_back(attribute.qualifiedName().toString(),
                                                 attribute.value().toString());
            }
            open.push_back(element);
        } else if (token == QXmlStreamReader::EndElement) {
            // Text gathered between child elements is trimmed once, when its element closes.
            open.back()->text = open.back()->text.trimmed();
            open.pop_back();
        } else if (token == QXmlStreamReader::Characters && !open.empty()) {
            // Character data outside the root element is ignored.
            open.back()->text += reader.text();
        }
    }
    // The error is reported at the reader's current line; whatever was parsed before it remains in
    // root.
    if (reader.hasError()) {
        return SkinResult::failure(displayName, static_cast<int>(reader.lineNumber()),
                                   QStringLiteral("malformed XML: %1").arg(reader.errorString()));
    }
    if (!haveRoot) return SkinResult::failure(displayName, 0, QStringLiteral("no root element"));
    return SkinResult::success();
}

SkinResult readSkinFile(const QString& path, const QString& displayName, QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return SkinResult::failure(displayName, 0, QStringLiteral("cannot be read"));
    }
    data = file.readAll();
    return SkinResult::success();
}

SkinResult readSkinDocument(const QString& path, const QString& displayName, SkinElement& root)
{
    QByteArray data;
    const SkinResult read = readSkinFile(path, displayName, data);
    return read.ok() ? parseSkinDocument(data, displayName, root) : read;
}

}  // namespace norvane::ui

#pragma once

#include "ui/attribute_values.h"
#include "ui/skin_result.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace norvane::ui {

// One element of a skin, menu, index or language file, with the line it starts on so that every
// later error can still name its place.
struct SkinElement {
    QString name;
    AttributeList attributes;  // in document order
    std::vector<SkinElement> children;
    QString text;              // character data directly inside the element, trimmed
    int line = 0;

    bool hasAttribute(QStringView attributeName) const;
    QString attribute(QStringView attributeName, const QString& fallback = {}) const;
};

// Reads a whole file as it is; "cannot be read" when it cannot be opened.
SkinResult readSkinFile(const QString& path, const QString& displayName, QByteArray& data);

// Reads a whole UTF-8 XML file. `displayName` is the name used in error messages.
SkinResult readSkinDocument(const QString& path, const QString& displayName, SkinElement& root);

// The same from memory; used for files already loaded and by tests.
SkinResult parseSkinDocument(const QByteArray& data, const QString& displayName, SkinElement& root);

}  // namespace norvane::ui

#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace norvane::ui {

// What a language file gives: the texts by key and, when the file names it, the language.
struct PlainLanguageFile {
    QHash<QString, QString> texts;
    std::optional<QString> name;
};

// Reads a language file of the plain form the skins' files take, many times faster than the general
// XML reader: an optional declaration, comments, one <Language> holding only <Text key="...">
// elements of character data, with the five named entities and character references. Gives the
// same texts the general reader does, trimmed. None for anything else (another element, a key
// given twice, CDATA, a carriage return, a malformed file...): the general reader then reads the
// file and tells what is wrong with it.
std::optional<PlainLanguageFile> readPlainLanguageFile(const QByteArray& data);

}  // namespace norvane::ui

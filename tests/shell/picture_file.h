#pragma once

#include <QPixmap>
#include <QString>

#include <cstdio>

namespace norvane::test {

// Saves a picture of the screenshot programs as folder/name.png and says so on standard output;
// false when it was not made.
inline bool savePicture(const QPixmap& picture, const QString& folder, const QString& name)
{
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    const bool saved = !picture.isNull() && picture.save(path, "PNG");
    std::printf("%s %s (%dx%d)\n", saved ? "saved" : "FAILED", path.toStdString().c_str(), picture.width(), picture.height());
    return saved;
}

}  // namespace norvane::test

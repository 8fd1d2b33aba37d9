#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>

namespace norvane::ui {

// Draws an image string (see ImageSpec) into `target`. Skin pixel values inside the string
// (dest, corner) are multiplied by `scale`. Returns false when the string is malformed or the file
// cannot be loaded; nothing is drawn then.
bool drawImageString(QPainter& painter, const QRect& target, const QString& imageString, double scale);

// A skin image by file name (through the skin resources) or absolute path; cached. Null when the
// file is missing or not an image.
QPixmap loadSkinImage(const QString& file);
void clearImageCache();

}  // namespace norvane::ui

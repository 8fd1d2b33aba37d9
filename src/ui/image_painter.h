#pragma once

#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>

namespace norvane::ui {

// Draws an image string (see ImageSpec) into `target`. Skin pixel values inside the string
// (dest, corner) are multiplied by `scale`. Returns false when the string is malformed or the file
// cannot be loaded; nothing is drawn then.
bool drawImageString(QPainter& painter, const QRect& target, const QString& imageString, double scale);

// A skin image by file name (through the skin resources) or absolute path; cached. Null when the
// file is missing or not an image.
QPixmap loadSkinImage(const QString& file);
void clearImageCache();

// Decodes images (image strings or file names) on a worker thread, in the order given, so that a
// window's first drawing finds them ready; loadSkinImage waits for one still being decoded.
// Images already loaded or missing are skipped.
void prefetchSkinImages(const QStringList& images);

// Whether a skin image or image file exists and holds an image of a usable size, judged from its
// header without decoding it (for images the user chose, which may have gone since).
bool isLoadableImage(const QString& file);

// The image string that names a file as it is, also when its path holds "=" or quotes; empty when
// no image string can name it.
QString imageStringForFile(const QString& path);

}  // namespace norvane::ui

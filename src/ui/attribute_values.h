#pragma once

#include <QColor>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace norvane::ui {

using AttributeList = std::vector<std::pair<QString, QString>>;

// "#AARRGGBB", "#RRGGBB" (opaque), with "#", "0x" or nothing before the digits.
std::optional<uint32_t> parseColor(QStringView text);
QColor toQColor(uint32_t argb);

// "true"/"false" and "1"/"0".
std::optional<bool> parseBool(QStringView text);
std::optional<int> parseInt(QStringView text);

// A list of exactly `count` integers separated by commas ("l,t,r,b", "w,h").
std::optional<std::vector<int>> parseIntList(QStringView text, int count);
std::optional<QMargins> parseMargins(QStringView text);
std::optional<QSize> parseSize(QStringView text);
// "l,t,r,b" with right and bottom exclusive, as rectangles are written in skins.
std::optional<QRect> parseEdgeRect(QStringView text);

// name='value' pairs separated by blanks, as in style values and image strings. Values may be
// quoted with ' or "; nothing else may appear between the pairs.
std::optional<AttributeList> parseAttributeList(QStringView text);

// One image string: a plain file name, or "file='a.png' source='l,t,r,b' corner='l,t,r,b'
// dest='l,t,r,b' fade='200'". source picks a part of the file, corner keeps that many source
// pixels at each edge unstretched, dest places the image inside the control (skin pixels), fade is
// the opacity 0..255.
struct ImageSpec {
    QString file;
    std::optional<QRect> source;
    QMargins corner;
    std::optional<QRect> dest;
    int fade = 255;
};
std::optional<ImageSpec> parseImageString(QStringView text);

// Text alignment words ("left center right top vcenter bottom", separated by blanks, "|" or ",").
std::optional<Qt::Alignment> parseAlignment(QStringView text, Qt::Alignment current);

}  // namespace norvane::ui

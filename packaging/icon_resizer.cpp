// Build tool: writes the program's logo at one size of the desktop's icon theme.
//   icon_resizer SOURCE.png SIZE OUTPUT.png
// The logo is square; it is scaled with filtering so that small sizes stay legible.

#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: icon_resizer SOURCE.png SIZE OUTPUT.png\n", stderr);
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || size < 1 || size > 1024) {
        std::fprintf(stderr, "icon_resizer: size %s is not a number from 1 to 1024\n", argv[2]);
        return 2;
    }
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull()) {
        std::fprintf(stderr, "icon_resizer: %s cannot be read as an image\n", argv[1]);
        return 1;
    }
    const int side = static_cast<int>(size);
    const QImage scaled = source.convertToFormat(QImage::Format_ARGB32)
                              .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!scaled.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "icon_resizer: %s cannot be written\n", argv[3]);
        return 1;
    }
    return 0;
}

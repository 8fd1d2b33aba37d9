#include "ui/image_painter.h"

#include "platform/debug_log.h"
#include "ui/attribute_values.h"
#include "ui/skin_resources.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QRunnable>
#include <QSet>
#include <QThreadPool>
#include <qdrawutil.h>

#include <cmath>
#include <future>
#include <memory>
#include <utility>
#include <vector>

namespace norvane::ui {
namespace {

QHash<QString, QPixmap>& imageCache()
{
    static QHash<QString, QPixmap> cache;
    return cache;
}

// Images a worker thread is decoding ahead of their first drawing.
QHash<QString, std::shared_future<QImage>>& pendingImages()
{
    static QHash<QString, std::shared_future<QImage>> pending;
    return pending;
}

// Reads an image file in the format its suffix names. Asked to detect a format, Qt first loads
// every image format plugin to ask each whether it knows the file, though the skins' images are
// PNG, which Qt reads itself; a file whose suffix does not tell its format is detected as usual.
QImage readImageFile(const QString& path)
{
    QImage image;
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    if (!reader.read(&image)) image.load(path);
    return image;
}

// Decodes a list of image files one after the other and hands each over as soon as it is done.
class ImageDecoding : public QRunnable {
public:
    void add(QString path, std::promise<QImage> promise) { files_.emplace_back(std::move(path), std::move(promise)); }
    bool empty() const { return files_.empty(); }

    void run() override
    {
        for (auto& [path, promise] : files_) {
            promise.set_value(readImageFile(path));
        }
    }

private:
    std::vector<std::pair<QString, std::promise<QImage>>> files_;
};

// Missing images are reported once each, not on every repaint.
QSet<QString>& reportedImages()
{
    static QSet<QString> reported;
    return reported;
}

// Larger images are not taken: one would take hundreds of megabytes once decoded.
constexpr int kMaxImageSide = 16384;

int scaledValue(int value, double scale)
{
    return static_cast<int>(std::lround(value * scale));
}

}  // namespace

QPixmap loadSkinImage(const QString& file)
{
    auto& cache = imageCache();
    const auto cached = cache.constFind(file);
    if (cached != cache.constEnd()) return *cached;
    QPixmap pixmap;
    if (const auto pending = pendingImages().constFind(file); pending != pendingImages().constEnd()) {
        pixmap = QPixmap::fromImage(pending->get());
        pendingImages().erase(pending);
    } else if (const QString path = SkinResources::instance().resolve(file); !path.isEmpty()) {
        pixmap = QPixmap::fromImage(readImageFile(path));
    }
    if (pixmap.isNull() && !reportedImages().contains(file)) {
        reportedImages().insert(file);
        debugLog(QStringLiteral("skin image %1 cannot be loaded").arg(file).toStdString());
    }
    cache.insert(file, pixmap);
    return pixmap;
}

void clearImageCache()
{
    // An image still being decoded is waited for: its file may be about to change.
    for (const std::shared_future<QImage>& pending : std::as_const(pendingImages())) pending.wait();
    pendingImages().clear();
    imageCache().clear();
    reportedImages().clear();
}

void prefetchSkinImages(const QStringList& images)
{
    auto decoding = std::make_unique<ImageDecoding>();
    for (const QString& image : images) {
        const auto parsed = parseImageString(image);
        if (!parsed || imageCache().contains(parsed->file) || pendingImages().contains(parsed->file)) continue;
        QString path = SkinResources::instance().resolve(parsed->file);
        if (path.isEmpty()) continue;
        std::promise<QImage> decoded;
        pendingImages().insert(parsed->file, decoded.get_future().share());
        decoding->add(std::move(path), std::move(decoded));
    }
    if (!decoding->empty()) QThreadPool::globalInstance()->start(decoding.release());
}

bool isLoadableImage(const QString& file)
{
    const QString path = SkinResources::instance().resolve(file);
    if (path.isEmpty()) return false;
    QImageReader reader(path);
    const QSize size = reader.size();
    return reader.canRead() && !size.isEmpty() && size.width() <= kMaxImageSide && size.height() <= kMaxImageSide;
}

QString imageStringForFile(const QString& path)
{
    if (path.isEmpty()) return {};
    if (!path.contains(u'=') && path.trimmed() == path) return path;
    if (!path.contains(u'\'')) return QStringLiteral("file='%1'").arg(path);
    if (!path.contains(u'"')) return QStringLiteral("file=\"%1\"").arg(path);
    return {};
}

bool drawImageString(QPainter& painter, const QRect& target, const QString& imageString, double scale)
{
    if (imageString.isEmpty() || target.isEmpty()) return false;
    const auto image = parseImageString(imageString);
    if (!image) return false;
    const QPixmap pixmap = loadSkinImage(image->file);
    if (pixmap.isNull()) return false;

    QRect source = image->source.value_or(pixmap.rect()).intersected(pixmap.rect());
    if (source.isEmpty()) return false;
    QRect destination = target;
    if (image->dest) {
        const QRect& dest = *image->dest;
        destination = QRect(target.left() + scaledValue(dest.left(), scale), target.top() + scaledValue(dest.top(), scale),
                            scaledValue(dest.width(), scale), scaledValue(dest.height(), scale));
    }
    painter.save();
    painter.setOpacity(painter.opacity() * image->fade / 255.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (image->corner.isNull()) {
        painter.drawPixmap(destination, pixmap, source);
    } else {
        const QMargins& corner = image->corner;
        const QMargins targetCorner(scaledValue(corner.left(), scale), scaledValue(corner.top(), scale),
                                    scaledValue(corner.right(), scale), scaledValue(corner.bottom(), scale));
        qDrawBorderPixmap(&painter, destination, targetCorner, pixmap, source, corner);
    }
    painter.restore();
    return true;
}

}  // namespace norvane::ui

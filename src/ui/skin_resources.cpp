/*
 * Loads the skin folder's res.xml into a map from resource names to files, and turns names or
 * paths into absolute paths of files that exist. It also keeps the shared styles that skins
 * register. setFolder must run before relative names can resolve: it resets the index, the shared
 * styles and the image cache, then fills the index from the <Resource> children of <Resources>.
 */
#include "ui/skin_resources.h"

#include "platform/debug_log.h"
#include "ui/image_painter.h"
#include "ui/skin_document.h"

#include <QDir>
#include <QFileInfo>

namespace norvane::ui {
namespace {

QString normalised(const QString& name)
{
    // Backslashes become forward slashes, so "XML\Menus\menu.xml" and "XML/Menus/menu.xml" name
    // the same file; whitespace around the name is dropped.
    QString path = name.trimmed();
    path.replace(u'\\', u'/');
    return path;
}

}  // namespace

void logSkinResult(const SkinResult& result)
{
    if (result.ok()) return;
    debugLog(QStringLiteral("skin error: %1").arg(result.describe()).toStdString());
}

SkinResources& SkinResources::instance()
{
    static SkinResources resources;
    return resources;
}

SkinResult SkinResources::setFolder(const QString& folder)
{
    folder_ = QDir(folder).absolutePath();
    index_.clear();
    sharedStyles_.clear();
    clearImageCache();

    const QString indexPath = folder_ + QStringLiteral("/res.xml");
    if (!QFileInfo::exists(indexPath)) {
        return SkinResult::failure(QStringLiteral("res.xml"), 0, QStringLiteral("resource index missing"));
    }
    SkinElement root;
    SkinResult result = readSkinDocument(indexPath, QStringLiteral("res.xml"), root);
    if (!result.ok()) return result;
    if (root.name != u"Resources") {
        return SkinResult::failure(QStringLiteral("res.xml"), root.line,
                                   QStringLiteral("root element must be <Resources>, not <%1>").arg(root.name));
    }
    for (const SkinElement& entry : root.children) {
        const QString name = entry.attribute(u"name");
        const QString file = entry.attribute(u"file");
        if (entry.name != u"Resource" || name.isEmpty() || file.isEmpty()) {
            // One bad entry discards the whole index rather than keeping part of it, so afterwards
            // only folder-relative names resolve.
            index_.clear();
            return SkinResult::failure(QStringLiteral("res.xml"), entry.line,
                                       QStringLiteral("expected <Resource name=\"...\" file=\"...\"/>"));
        }
        // Duplicates are only logged; insert overwrites, so the last entry listed wins.
        if (index_.contains(name)) {
            debugLog(QStringLiteral("res.xml:%1: resource %2 listed twice; the later entry is used")
                         .arg(entry.line).arg(name).toStdString());
        }
        index_.insert(name, normalised(file));
    }
    return SkinResult::success();
}

QString SkinResources::resolve(const QString& name) const
{
    if (name.trimmed().isEmpty()) return {};
    // The index is searched with the name as given, untrimmed, while the fallback path is trimmed.
    const auto mapped = index_.constFind(name);
    const QString path = mapped != index_.constEnd() ? *mapped : normalised(name);
    QFileInfo info(path);
    // Absolute paths skip the folder. A relative path needs a folder: "AboutWnd.xml" with folder
    // /skins becomes /skins/AboutWnd.xml, but only if that file exists.
    if (info.isAbsolute()) return info.isFile() ? info.absoluteFilePath() : QString();
    if (folder_.isEmpty()) return {};
    QFileInfo inFolder(folder_ + u'/' + path);
    return inFolder.isFile() ? inFolder.absoluteFilePath() : QString();
}

QString SkinResources::displayName(const QString& name) const
{
    const auto mapped = index_.constFind(name);
    return mapped != index_.constEnd() ? *mapped : normalised(name);
}

void SkinResources::setSharedStyle(const QString& name, const AttributeList& attributes)
{
    sharedStyles_.insert(name, attributes);
}

const AttributeList* SkinResources::sharedStyle(const QString& name) const
{
    const auto found = sharedStyles_.constFind(name);
    // The pointer points into the map; setFolder clears the map, so it must not be kept across
    // that call.
    return found != sharedStyles_.constEnd() ? &*found : nullptr;
}

}  // namespace norvane::ui

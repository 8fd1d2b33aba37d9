#pragma once

#include "ui/attribute_values.h"
#include "ui/skin_result.h"

#include <QHash>
#include <QString>

namespace norvane::ui {

// The skin folder and its resource index "res.xml", which maps resource names such as "XML_MAIN"
// to files of the folder. Names that the index does not list are taken as paths relative to the
// folder ("AboutWnd.xml", "XML\Menus\menu.xml"; either slash). One per process, used from the UI
// thread.
class SkinResources {
public:
    static SkinResources& instance();

    // Uses `folder` from now on and loads its "res.xml". The folder is kept even when the index is
    // missing or malformed, so plain file names still resolve; the result says what went wrong.
    SkinResult setFolder(const QString& folder);
    QString folder() const { return folder_; }

    // Absolute path of an existing file for a resource name, a relative or an absolute path;
    // empty when there is no such file.
    QString resolve(const QString& name) const;
    // The name to show in messages: the file the name maps to, relative to the skin folder.
    QString displayName(const QString& name) const;
    bool hasResource(const QString& name) const { return index_.contains(name); }

    // Styles marked shared="true" in any skin, visible to every window built afterwards.
    void setSharedStyle(const QString& name, const AttributeList& attributes);
    const AttributeList* sharedStyle(const QString& name) const;

private:
    QString folder_;
    QHash<QString, QString> index_;
    QHash<QString, AttributeList> sharedStyles_;
};

}  // namespace norvane::ui

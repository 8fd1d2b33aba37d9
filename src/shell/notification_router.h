#pragma once

#include "ui/notification.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace norvane {

// The number ending a numbered control name: "key_12" splits at its last "_" into the prefix
// "key_" and 12. Empty when the name has no "_" or does not end in decimal digits after it.
struct NumberedName {
    QString prefix;  // including the "_"
    int number = 0;
};
std::optional<NumberedName> splitNumberedName(const QString& name);

// One table of the main window's routing (clicks, options, combos or fields): rows of sender
// names and name prefixes, looked at in the order they were added; the first row that matches
// runs and the others do not.
class RouteTable {
public:
    // index: the number of a numbered name for a prefix row, -1 for a name row.
    using Handler = std::function<void(const ui::Notification& notification, int index)>;

    // A sender name, compared without regard to case unless caseSensitive.
    void addName(const QString& name, Handler handler, bool caseSensitive = false);
    // A prefix of numbered names ("key_"), compared without regard to case.
    void addPrefix(const QString& prefix, Handler handler);

    // Runs the first matching row; false when no row matches.
    bool dispatch(const ui::Notification& notification) const;

private:
    struct Row {
        QString name;
        bool isPrefix = false;
        Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive;
        Handler handler;
    };
    std::vector<Row> rows_;
};

// The main window's notify handler: every notification but "timer" is logged, then dispatched by
// its type, to a table by the sender's name ("click", "selectchanged", "itemselect", and the
// field types "valuechanged", "movevaluechanged", "killfocus", "colorchanged") or to a handler of
// the type itself ("windowinit", "windowsize", ...). Types without either do nothing.
class NotificationRouter {
public:
    RouteTable clicks;
    RouteTable options;
    RouteTable combos;
    RouteTable fields;

    using TypeHandler = std::function<void(const ui::Notification& notification)>;
    void onType(const QString& type, TypeHandler handler);

    void route(const ui::Notification& notification) const;

private:
    QHash<QString, TypeHandler> typeHandlers_;
};

}  // namespace norvane

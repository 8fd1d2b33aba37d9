/*
 * Routes the main window's notifications to handlers. route picks a RouteTable by the notification
 * type, or else a handler registered for the type. Each table matches the sender's name against
 * its rows in the order they were added. splitNumberedName lets one prefix row serve a family of
 * numbered controls and passes their number to the handler. The tables and type handlers are
 * filled in beforehand; route and dispatch only read them.
 */
#include "shell/notification_router.h"

#include "platform/debug_log.h"
#include "ui/control.h"

namespace norvane {

std::optional<NumberedName> splitNumberedName(const QString& name)
{
    // The last "_" is used, so "a_b_3" splits into "a_b_" and 3.
    const qsizetype separator = name.lastIndexOf(u'_');
    if (separator < 0) return std::nullopt;
    const QString digits = name.mid(separator + 1);
    if (digits.isEmpty()) return std::nullopt;
    // The explicit digit check turns away forms that toInt alone would accept, such as a leading
    // sign.
    for (QChar character : digits) {
        if (character < u'0' || character > u'9') return std::nullopt;
    }
    bool ok = false;
    const int number = digits.toInt(&ok);
    // ok is false when the digits overflow int, as in "key_99999999999".
    if (!ok) return std::nullopt;
    return NumberedName{name.left(separator + 1), number};
}

void RouteTable::addName(const QString& name, Handler handler, bool caseSensitive)
{
    rows_.push_back(Row{name, false, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive, std::move(handler)});
}

void RouteTable::addPrefix(const QString& prefix, Handler handler)
{
    rows_.push_back(Row{prefix, true, Qt::CaseInsensitive, std::move(handler)});
}

bool RouteTable::dispatch(const ui::Notification& notification) const
{
    if (notification.sender == nullptr) return false;
    const QString& name = notification.sender->name();
    // The name is split once. A name without a number can still match name rows, but never a
    // prefix row.
    const std::optional<NumberedName> numbered = splitNumberedName(name);
    for (const Row& row : rows_) {
        if (row.isPrefix) {
            // Only the part up to the last "_" is compared: row "key_" takes "KEY_12" with index
            // 12, but not "key_extra_3", whose prefix is "key_extra_".
            if (numbered && numbered->prefix.compare(row.name, row.caseSensitivity) == 0) {
                row.handler(notification, numbered->number);
                return true;
            }
        } else if (name.compare(row.name, row.caseSensitivity) == 0) {
            row.handler(notification, -1);
            return true;
        }
    }
    return false;
}

void NotificationRouter::onType(const QString& type, TypeHandler handler)
{
    // QHash::insert replaces any handler given earlier for the same type.
    typeHandlers_.insert(type, std::move(handler));
}

void NotificationRouter::route(const ui::Notification& notification) const
{
    const QString& type = notification.type;
    // The log text is built only when logging is on.
    if (type != u"timer" && debugLogEnabled()) {
        const QString sender = notification.sender != nullptr ? notification.sender->name() : QString();
        debugLog(QStringLiteral("notify %1 %2").arg(type, sender).toStdString());
    }
    // A type taken by a table never reaches typeHandlers_, even when a handler was registered for
    // it.
    if (type == u"click") {
        clicks.dispatch(notification);
    } else if (type == u"selectchanged") {
        options.dispatch(notification);
    } else if (type == u"itemselect") {
        combos.dispatch(notification);
    } else if (type == u"valuechanged" || type == u"movevaluechanged" || type == u"killfocus" || type == u"colorchanged") {
        fields.dispatch(notification);
    } else if (const auto handler = typeHandlers_.constFind(type); handler != typeHandlers_.constEnd()) {
        (*handler)(notification);
    }
}

}  // namespace norvane

/*
 * Follows logind's sleep signal over the system bus and passes the resulting awake state to one
 * observer.
 */
#include "shell/system_sleep.h"

#include "platform/debug_log.h"

#include <QDBusConnection>

namespace norvane {

SystemSleep::SystemSleep(Observer observer) : observer_(std::move(observer)) {}

bool SystemSleep::watch()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        debugLog("no system bus: suspend and resume are not followed");
        return false;
    }
    // The match delivers PrepareForSleep to the prepareForSleep slot; the result is false when the
    // connection is refused.
    return bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                       SLOT(prepareForSleep(bool)));
}

void SystemSleep::prepareForSleep(bool sleeping)
{
    // A repeated signal with the same state is ignored, so the observer hears only real changes:
    // true while awake sets awake_ false once, and a second true does nothing.
    if (awake_ == !sleeping) return;
    awake_ = !sleeping;
    if (observer_) observer_(awake_);
}

}  // namespace norvane

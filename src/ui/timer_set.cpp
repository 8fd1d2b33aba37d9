#include "ui/timer_set.h"

#include <QTimer>

#include <algorithm>

namespace norvane::ui {

TimerSet::TimerSet(QObject* owner, std::function<void(int)> onTick)
    : owner_(owner), onTick_(std::move(onTick))
{
}

void TimerSet::start(int id, int periodMs)
{
    QTimer*& timer = timers_[id];
    if (timer == nullptr) {
        timer = new QTimer(owner_);
        // A timer fires after its period, never up to 5 % early or late as a coarse one may.
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, owner_, [this, id] { onTick_(id); });
    }
    timer->start(std::max(0, periodMs));
}

void TimerSet::stop(int id)
{
    QTimer* timer = timers_.take(id);
    if (timer == nullptr) return;
    timer->stop();
    timer->deleteLater();
}

void TimerSet::stopAll()
{
    const auto ids = timers_.keys();
    for (int id : ids) stop(id);
}

}  // namespace norvane::ui

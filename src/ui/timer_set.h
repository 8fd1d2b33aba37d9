#pragma once

#include <QHash>

#include <functional>

class QObject;
class QTimer;

namespace norvane::ui {

// Timers addressed by an integer id, as controls and windows use them: starting an id that
// runs restarts it with the new period; every tick calls the handler with the id.
class TimerSet {
public:
    // The timers live as children of `owner` and stop with it.
    TimerSet(QObject* owner, std::function<void(int)> onTick);
    TimerSet(const TimerSet&) = delete;
    TimerSet& operator=(const TimerSet&) = delete;

    void start(int id, int periodMs);
    void stop(int id);
    void stopAll();
    bool contains(int id) const { return timers_.contains(id); }

private:
    QObject* owner_;
    std::function<void(int)> onTick_;
    QHash<int, QTimer*> timers_;
};

}  // namespace norvane::ui

#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace norvane::test {

// Runs the event loop until the condition holds or the time is up; the condition's last answer.
inline bool processEventsUntil(const std::function<bool()>& condition, int limitMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace norvane::test

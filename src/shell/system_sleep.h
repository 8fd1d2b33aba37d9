#pragma once

#include <QObject>

#include <functional>

namespace norvane {

// Whether the system is awake: logind's PrepareForSleep signal on the system bus says when the
// machine is about to sleep (true) and when it has resumed (false). Without a system bus the
// system counts as awake throughout.
class SystemSleep : public QObject {
    Q_OBJECT

public:
    // Told of every change, on the user-interface thread.
    using Observer = std::function<void(bool awake)>;

    explicit SystemSleep(Observer observer);

    // Follows logind; false (logged once) when there is no system bus to follow it on.
    bool watch();
    bool awake() const { return awake_; }

public slots:
    // logind's signal: sleeping true before the machine sleeps, false after it resumed.
    void prepareForSleep(bool sleeping);

private:
    Observer observer_;
    bool awake_ = true;
};

}  // namespace norvane

#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace norvane {

// Turns SIGTERM, SIGINT and SIGHUP (the desktop session ending, Ctrl+C in a terminal, the
// terminal closing) into a call on the user-interface thread, so that the program ends the way its
// "exit" command ends it: worker threads stopped through their stop events, nothing cut short.
// The handler only writes a byte into a pipe; the pipe's reader runs the call. One at a time; the
// destructor restores the signals' previous handling.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void drain();

    std::function<void()> onSignal_;
    int readFd_ = -1;
    int writeFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace norvane

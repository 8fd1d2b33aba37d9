/*
 * Routes the three termination signals through a self-pipe: the handler writes one byte to the
 * non-blocking write end, a QSocketNotifier on the read end wakes the event loop, and drain
 * empties the pipe and calls onSignal. The file-scope signalPipe and previousActions hold the
 * state that the handler and the destructor share.
 */
#include "shell/termination_signals.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace norvane {
namespace {

constexpr std::array<int, 3> kTerminationSignals = {SIGTERM, SIGINT, SIGHUP};

// The pipe of the installed instance; a plain atomic int is safe to read in a signal handler.
std::atomic<int> signalPipe{-1};
// The handling in place before the constructor, in the same order as kTerminationSignals, put back
// by the destructor.
std::array<struct sigaction, kTerminationSignals.size()> previousActions{};

void onTerminationSignal(int)
{
    // write may change errno while the interrupted code relies on it, so the handler restores it
    // before returning.
    const int savedErrno = errno;
    const int fd = signalPipe.load();
    if (fd >= 0) {
        const char byte = 1;
        // A full pipe already holds a wake-up; nothing is lost by dropping this one.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal))
{
    int fds[2];
    // If the pipe cannot be made, no handler is installed and readFd_ stays -1, which makes the
    // destructor do nothing.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readFd_ = fds[0];
    writeFd_ = fds[1];
    // The write end is published before the handlers are installed, so a signal that arrives right
    // after installation already finds a pipe.
    signalPipe.store(writeFd_);
    notifier_ = std::make_unique<QSocketNotifier>(readFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drain(); });

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t index = 0; index < kTerminationSignals.size(); ++index) {
        ::sigaction(kTerminationSignals[index], &action, &previousActions[index]);
    }
}

TerminationSignals::~TerminationSignals()
{
    if (readFd_ < 0) return;
    for (size_t index = 0; index < kTerminationSignals.size(); ++index) {
        ::sigaction(kTerminationSignals[index], &previousActions[index], nullptr);
    }
    // The handlers are restored before the pipe is unpublished and closed, so this handler is no
    // longer installed once the descriptors go.
    signalPipe.store(-1);
    notifier_.reset();
    ::close(readFd_);
    ::close(writeFd_);
}

void TerminationSignals::drain()
{
    char bytes[64];
    bool signalled = false;
    while (::read(readFd_, bytes, sizeof bytes) > 0) signalled = true;
    if (signalled && onSignal_) onSignal_();
}

}  // namespace norvane

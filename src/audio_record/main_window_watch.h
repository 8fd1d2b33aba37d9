#pragma once

#include "platform/window_message.h"

#include <memory>
#include <string>

namespace norvane::audio_record {

// Tells, without polling, when the window at an endpoint may have gone: its endpoint file is
// removed (the window closed) or the program that owns it ends (even when it was killed and left
// the file behind). fd() is readable then; the owner looks the window up again to be sure, since
// the same window may have come back.
class MainWindowWatch {
public:
    // Null when the endpoint cannot be watched (it is gone already, or the system refuses).
    static std::unique_ptr<MainWindowWatch> watch(const WindowHandle& window);

    ~MainWindowWatch();
    MainWindowWatch(const MainWindowWatch&) = delete;
    MainWindowWatch& operator=(const MainWindowWatch&) = delete;

    int fd() const { return pollFd_; }

    // After fd() was readable: whether the window's file went or its program ended. Other changes
    // in the runtime folder are consumed and answer false.
    bool windowMayHaveGone();

private:
    MainWindowWatch() = default;

    bool fileRemoved();
    bool programEnded() const;

    std::string fileName_;
    int pollFd_ = -1;     // epoll over the two below
    int folderFd_ = -1;   // inotify on the runtime folder
    int processFd_ = -1;  // pidfd of the endpoint's owner; -1 where the system has none
};

}  // namespace norvane::audio_record

#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace norvane::test {

// An Xvfb server of this test process alone: the tests grab its keyboard and drive it with
// xdotool, which must disturb no other test and no user's desktop. The server picks a free
// display number and reports it (-displayfd), so parallel tests never race for one.
class PrivateXServer {
public:
    bool start()
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return false;
        const std::string displayFd = std::to_string(pipeEnds[1]);
        const char* arguments[] = {"Xvfb", "-displayfd", displayFd.c_str(), "-nolisten", "tcp",
                                   "-screen", "0", "1024x768x24", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        if (spawned != 0) {
            pid_ = -1;
            ::close(pipeEnds[0]);
            return false;
        }
        std::string number;
        pollfd source{pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&source, 1, 10000) > 0 && ::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipeEnds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }

    ~PrivateXServer()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

inline bool listsTestsOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    }
    return false;
}

// Points this process (and the programs it starts) at the server, with Qt on X11; without a server
// (none could be started, or the run only lists the tests) Qt runs offscreen and DISPLAY is unset,
// so that the tests that need X11 skip.
inline void usePrivateDesktop(PrivateXServer& server, int argc, char** argv)
{
    // Test discovery only lists the tests, at build time: no server for that.
    if (!listsTestsOnly(argc, argv) && server.start()) {
        ::setenv("DISPLAY", server.display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        ::unsetenv("DISPLAY");
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("XDG_SESSION_TYPE");
    // The private desktop has no session bus; Qt's X11 integration would otherwise talk to the
    // user's (and libdbus keeps a buffer of it past the end of the process).
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace norvane::test

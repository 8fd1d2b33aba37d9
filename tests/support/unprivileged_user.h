#pragma once

#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace norvane::test {

// File modes do not bind root, and tests often run as root. A test of a file the user may not read
// runs its action in a child process that, when started as root, has given up root for the user
// "nobody"; otherwise the child keeps the current user.
class UnprivilegedUser {
public:
    UnprivilegedUser()
    {
        if (::geteuid() != 0) {
            ids_ = Ids{::getuid(), ::getgid()};
        } else if (const passwd* nobody = ::getpwnam("nobody")) {
            ids_ = Ids{nobody->pw_uid, nobody->pw_gid};
        }
    }

    // False when running as root without a user "nobody": the test should skip.
    bool available() const { return ids_.has_value(); }

    // Makes the file or folder belong to that user, so that it may write in a folder or be
    // refused a file only by the file's mode.
    bool own(const std::string& path) const
    {
        return ids_ && (::geteuid() != 0 || ::chown(path.c_str(), ids_->uid, ids_->gid) == 0);
    }

    // Runs action in a child process as that user; the child's exit code (action's result, 0..255)
    // or -1 when it could not run. gtest assertions in the action do not reach the parent: the
    // action tells its findings through its result.
    int run(const std::function<int()>& action) const
    {
        if (!ids_) return -1;
        const pid_t child = ::fork();
        if (child < 0) return -1;
        if (child == 0) {
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(ids_->gid) != 0 || ::setuid(ids_->uid) != 0)) {
                ::_exit(254);
            }
            ::_exit(action() & 0xFF);
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

private:
    struct Ids {
        uid_t uid;
        gid_t gid;
    };
    std::optional<Ids> ids_;
};

}  // namespace norvane::test

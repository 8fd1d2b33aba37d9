#pragma once

#include <string>
#include <string_view>

namespace norvane {

// A mutex shared by name between the programs of one user (the single-instance rule, the capture
// program's "is it running" mutex): an flock on a lock file in the runtime folder. The lock lives
// as long as the object; the kernel drops it when the process ends in any way, so a killed holder
// never leaves a stale lock behind.
class NamedMutex {
public:
    enum class State {
        Owned,          // this object holds the mutex
        HeldElsewhere,  // another holder has it (another process, or another object of this one)
        Failed,         // no runtime folder or no lock file; nothing is known
    };

    // Tries once to take the mutex; it does not wait for it.
    explicit NamedMutex(std::string_view name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    State state() const { return state_; }
    bool owned() const { return state_ == State::Owned; }

    // Whether anyone holds the mutex now, without keeping it (OpenMutex's existence test).
    static bool isHeld(std::string_view name);

private:
    int fd_ = -1;
    State state_ = State::Failed;
};

// The lock file of a named mutex: "mutex-" + the name with every character other than a letter,
// digit, "-" or "_" turned into "_" (at most 64 of them) + "-" + a hash of the exact name + ".lock".
// The hash keeps names apart that differ only in the characters replaced or cut off.
std::string mutexFileName(std::string_view name);

}  // namespace norvane

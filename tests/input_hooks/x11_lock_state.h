#pragma once

#include <optional>

namespace norvane::test {

// The lock keys' state of the X server at DISPLAY, as every client sees it; none when the server
// cannot be reached.
struct LockState {
    bool capsLock = false;
    bool numLock = false;

    bool operator==(const LockState&) const = default;
};

std::optional<LockState> readLockState();

}  // namespace norvane::test

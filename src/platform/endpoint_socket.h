#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace norvane {

// The files of a window's endpoint in the runtime folder, shared by the endpoint that listens and
// the programs that connect to it. A window is found by class name and title, which may be any
// text of any length, so the file name is made of their hashes: "<class hash>-<title hash>.sock",
// short enough for a socket address. Beside it "<...>.sock.lock" is held by the live owner for its
// whole life; whoever takes that lock may remove a socket file left by an owner that was killed.

std::string endpointFileName(std::string_view className, std::string_view title);
std::string endpointLockPath(const std::string& socketPath);

// The part of endpointFileName that depends on the class name, and the one on the title.
std::string endpointClassPrefix(std::string_view className);
std::string endpointTitleSuffix(std::string_view title);

// Opens the lock file of an endpoint and tries to take its lock without waiting. The descriptor
// (close-on-exec) when the lock was taken, otherwise -1 with errno EWOULDBLOCK when someone else
// holds it.
int lockEndpoint(const std::string& socketPath);

// After a connect was refused: removes the socket file when no live owner holds its lock.
void removeStaleEndpoint(const std::string& socketPath);

// True when the process at the other end of a connected local socket runs as this user.
bool peerIsSameUser(int fd);
// The process at the other end of a connected local socket (as it was when it connected), when it
// runs as this user.
std::optional<pid_t> sameUserPeerProcess(int fd);

enum class ConnectStatus {
    Connected,
    NoEndpoint,  // no socket file, or one left by an ended owner (then removed)
    TimedOut,    // the owner lives but does not take connections within the time limit
    Failed,      // not a reachable endpoint: a path too long, another user's socket, a socket error
};

// Connects to an endpoint socket; the connect and later sends on the descriptor are bounded by
// timeLimitMs (kInfinite for no limit). The connected descriptor (close-on-exec), or -1.
int connectEndpoint(const std::string& socketPath, uint32_t timeLimitMs, ConnectStatus& status);

}  // namespace norvane

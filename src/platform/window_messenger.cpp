/*
 * Delivers window messages to the socket endpoints in the runtime folder, opening a fresh
 * connection for each call. findWindow probes candidate socket files by connecting and closing
 * again at once. sendMessage frames the message, connects, hands it over and waits for the answer
 * on that same connection. postMessage and broadcastMessage hand a framed message over without
 * waiting; a broadcast does this once for each socket file found. Each Connection closes its
 * descriptor when it goes out of scope, so no descriptor outlives the call that opened it.
 */
#include "platform/window_messenger.h"

#include "platform/app_paths.h"
#include "platform/debug_log.h"
#include "platform/endpoint_socket.h"
#include "platform/message_exchange.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace norvane {
namespace {

// Looking whether an endpoint lives.
constexpr uint32_t kProbeTimeLimitMs = 200;

class Connection {
public:
    Connection(const std::string& socketPath, uint32_t timeLimitMs) : fd_(connectEndpoint(socketPath, timeLimitMs, status_)) {}
    ~Connection()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int fd() const { return fd_; }
    ConnectStatus status() const { return status_; }

private:
    // Declared before fd_, so this default is applied first and the status that connectEndpoint
    // writes through the reference in the constructor stands; in the other order the default would
    // overwrite the real status.
    ConnectStatus status_ = ConnectStatus::Failed;
    int fd_;
};

// A probe: the temporary connection is closed as soon as its status is read, so checking one
// endpoint costs a single connect bounded by kProbeTimeLimitMs.
bool isLive(const std::string& socketPath)
{
    return Connection(socketPath, kProbeTimeLimitMs).status() == ConnectStatus::Connected;
}

// The socket files of the runtime folder whose names pass the filter, as full paths.
template <typename Filter>
std::vector<std::string> endpointPaths(const std::string& folder, Filter accept)
{
    std::vector<std::string> paths;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return paths;
    while (dirent* entry = ::readdir(directory)) {
        std::string name = entry->d_name;
        if (!accept(name)) continue;
        std::string path = folder + name;
        struct stat status{};
        // lstat does not follow links, so only a socket file itself counts, not a link pointing at
        // one.
        if (::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) paths.push_back(path);
    }
    ::closedir(directory);
    return paths;
}

bool postEncoded(const std::string& socketPath, const std::vector<uint8_t>& bytes)
{
    // The deadline is taken before connecting, so the connect and the hand-over together stay
    // within about kPostTimeLimitMs.
    const MessageDeadline deadline = deadlineAfter(kPostTimeLimitMs);
    Connection connection(socketPath, kPostTimeLimitMs);
    return connection.status() == ConnectStatus::Connected && sendPacket(connection.fd(), bytes, deadline, nullptr) == ExchangeStatus::Done;
}

}  // namespace

WindowHandle findWindow(const std::optional<std::string>& className, const std::optional<std::string>& title)
{
    auto folder = runtimeFolder();
    if (!folder) return {};
    if (className && title) {
        std::string path = *folder + endpointFileName(*className, *title);
        return isLive(path) ? WindowHandle{path} : WindowHandle{};
    }
    // An absent class leaves the prefix empty and an absent title leaves the bare .sock suffix, so
    // with neither given every name ending in .sock matches.
    const std::string prefix = className ? endpointClassPrefix(*className) : std::string();
    const std::string suffix = title ? endpointTitleSuffix(*title) : std::string(".sock");
    auto candidates = endpointPaths(*folder, [&](const std::string& name) { return name.starts_with(prefix) && name.ends_with(suffix); });
    for (const std::string& path : candidates) {
        if (isLive(path)) return {path};
    }
    return {};
}

SendResult sendMessage(const WindowHandle& window, const WindowMessage& message, uint32_t timeLimitMs, const Event* cancel)
{
    const MessageDeadline deadline = deadlineAfter(timeLimitMs);
    // Framing is checked before the handle, so a message that cannot be framed reports Failed even
    // to an invalid window.
    std::vector<uint8_t> bytes = encodedMessage(message, FrameKind::Send);
    if (bytes.empty()) return {SendStatus::Failed, 0};
    if (!window.valid()) return {SendStatus::NoWindow, 0};

    Connection connection(window.path, timeLimitMs);
    if (connection.status() != ConnectStatus::Connected) return {sendStatusOf(connection.status()), 0};
    int64_t answer = 0;
    ExchangeStatus status = sendPacket(connection.fd(), bytes, deadline, cancel);
    if (status == ExchangeStatus::Done) status = awaitAnswer(connection.fd(), deadline, cancel, answer);
    return {sendStatusOf(status), answer};
}

bool postMessage(const WindowHandle& window, const WindowMessage& message)
{
    std::vector<uint8_t> bytes = encodedMessage(message, FrameKind::Post);
    return !bytes.empty() && window.valid() && postEncoded(window.path, bytes);
}

int broadcastMessage(const WindowMessage& message)
{
    auto folder = runtimeFolder();
    std::vector<uint8_t> bytes = encodedMessage(message, FrameKind::Post);
    if (!folder || bytes.empty()) return 0;
    int reached = 0;
    for (const std::string& path : endpointPaths(*folder, [](const std::string& name) { return name.ends_with(".sock"); })) {
        if (postEncoded(path, bytes)) ++reached;
    }
    return reached;
}

}  // namespace norvane

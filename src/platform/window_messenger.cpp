#include "platform/window_messenger.h"

#include "platform/app_paths.h"
#include "platform/debug_log.h"
#include "platform/endpoint_socket.h"
#include "platform/message_frame.h"

#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace norvane {
namespace {

// A post waits only for the connection and the hand-over, never for the handler.
constexpr uint32_t kPostTimeLimitMs = 1000;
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

    // One frame is one packet: it arrives whole or not at all.
    bool sendFrame(const std::vector<uint8_t>& bytes) const
    {
        ssize_t sent;
        while ((sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL)) < 0 && errno == EINTR) {
        }
        return sent == static_cast<ssize_t>(bytes.size());
    }

private:
    ConnectStatus status_ = ConnectStatus::Failed;
    int fd_;
};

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
        if (::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) paths.push_back(path);
    }
    ::closedir(directory);
    return paths;
}

using Clock = std::chrono::steady_clock;

// The poll timeout until deadline; -1 (no limit) without one.
int pollTimeout(const std::optional<Clock::time_point>& deadline)
{
    if (!deadline) return -1;
    // Rounded up: poll must not return before the deadline has passed.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the answer packet on the connection the message went out on.
SendResult awaitAnswer(int fd, const std::optional<Clock::time_point>& deadline, const Event* cancel)
{
    pollfd entries[2] = {{fd, POLLIN, 0}, {cancel != nullptr ? cancel->fd() : -1, POLLIN, 0}};
    for (;;) {
        int ready = ::poll(entries, 2, pollTimeout(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return {SendStatus::Failed, 0};
        if (ready == 0) return {SendStatus::TimedOut, 0};
        if (entries[0].revents != 0) break;
        if (entries[1].revents & POLLIN) return {SendStatus::Cancelled, 0};
    }
    std::vector<uint8_t> buffer(kFrameHeaderBytes + 1);
    ssize_t received;
    while ((received = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT)) < 0 && errno == EINTR) {
    }
    if (received <= 0) return {SendStatus::Failed, 0};
    auto frame = decodeFrame(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(received)));
    if (!frame || frame->kind != FrameKind::Answer) return {SendStatus::Failed, 0};
    return {SendStatus::Answered, frame->lParam};
}

std::vector<uint8_t> encodedMessage(const WindowMessage& message, FrameKind kind)
{
    auto frame = frameForMessage(message, kind);
    if (!frame) {
        debugLogf("window message %u: not registered or payload too large, not sent", message.message);
        return {};
    }
    return encodeFrame(*frame);
}

bool postEncoded(const std::string& socketPath, const std::vector<uint8_t>& bytes)
{
    Connection connection(socketPath, kPostTimeLimitMs);
    return connection.status() == ConnectStatus::Connected && connection.sendFrame(bytes);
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
    std::optional<Clock::time_point> deadline;
    if (timeLimitMs != kInfinite) deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
    std::vector<uint8_t> bytes = encodedMessage(message, FrameKind::Send);
    if (bytes.empty()) return {SendStatus::Failed, 0};
    if (!window.valid()) return {SendStatus::NoWindow, 0};

    Connection connection(window.path, timeLimitMs);
    switch (connection.status()) {
    case ConnectStatus::Connected: break;
    case ConnectStatus::NoEndpoint: return {SendStatus::NoWindow, 0};
    case ConnectStatus::TimedOut: return {SendStatus::TimedOut, 0};
    case ConnectStatus::Failed: return {SendStatus::Failed, 0};
    }
    if (!connection.sendFrame(bytes)) return {errno == EAGAIN ? SendStatus::TimedOut : SendStatus::Failed, 0};
    return awaitAnswer(connection.fd(), deadline, cancel);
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

#include "platform/message_endpoint.h"

#include "platform/app_paths.h"
#include "platform/debug_log.h"
#include "platform/endpoint_socket.h"
#include "platform/event.h"
#include "platform/message_frame.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace norvane {
namespace {

// Connections served at once; further ones wait in the listen queue until one closes.
constexpr size_t kMaxConnections = 32;

void closeConnection(std::vector<int>& connections, size_t index)
{
    ::close(connections[index]);
    connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace

// Everything the receiving thread uses. The thread shares its ownership, so a thread that outlives
// the endpoint (a handler that overran the stop time limit) still finds it valid.
struct MessageEndpoint::Receiver {
    int listenFd;
    WindowMessageHandler handler;
    Event stop{Event::Reset::Manual};
    Event finished{Event::Reset::Manual};
    std::vector<int> connections;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kMaxFrameBytes);

    Receiver(int fd, WindowMessageHandler messageHandler) : listenFd(fd), handler(std::move(messageHandler)) {}
    ~Receiver()
    {
        for (int fd : connections) ::close(fd);
        ::close(listenFd);
    }

    void run()
    {
        std::vector<pollfd> entries;
        for (;;) {
            entries.clear();
            entries.push_back({stop.fd(), POLLIN, 0});
            entries.push_back({connections.size() < kMaxConnections ? listenFd : -1, POLLIN, 0});
            for (int fd : connections) entries.push_back({fd, POLLIN, 0});
            if (::poll(entries.data(), entries.size(), -1) < 0) {
                if (errno == EINTR) continue;
                debugLogf("message endpoint: poll failed (errno %d), receiving stops", errno);
                break;
            }
            if (entries[0].revents & POLLIN) break;
            // Walk backwards so that closing a connection does not shift the ones still to visit.
            for (size_t index = connections.size(); index-- > 0;) {
                if (entries[2 + index].revents != 0 && !serve(connections[index])) closeConnection(connections, index);
            }
            if (entries[1].revents & POLLIN) acceptAll();
        }
        finished.set();
    }

    void acceptAll()
    {
        while (connections.size() < kMaxConnections) {
            int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            if (!peerIsSameUser(fd)) {
                debugLog("message endpoint: connection of another user refused");
                ::close(fd);
                continue;
            }
            connections.push_back(fd);
        }
    }

    // Takes one packet from a ready connection; false when the connection is to be closed (the
    // peer closed it, or sent something that is not a frame).
    bool serve(int fd)
    {
        ssize_t size;
        while ((size = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC)) < 0 && errno == EINTR) {
        }
        if (size < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        if (size == 0) return false;
        if (static_cast<size_t>(size) > buffer.size()) {
            debugLogf("message endpoint: packet of %zd bytes over the limit, dropped", size);
            return false;
        }
        auto frame = decodeFrame(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(size)));
        if (!frame || frame->kind == FrameKind::Answer) {
            debugLogf("message endpoint: malformed frame of %zd bytes, dropped", size);
            return false;
        }
        auto message = messageInFrame(*frame);
        if (!message) debugLogf("message endpoint: message \"%.64s\" is not registered here, dropped", frame->name.c_str());
        int64_t result = message && handler ? handler(*message) : 0;
        if (frame->kind == FrameKind::Send) answer(fd, result);
        return true;
    }

    // A sender that gave up waiting has closed its end; the answer is then simply lost.
    static void answer(int fd, int64_t result)
    {
        MessageFrame reply;
        reply.kind = FrameKind::Answer;
        reply.lParam = result;
        std::vector<uint8_t> bytes = encodeFrame(reply);
        while (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno == EINTR) {
        }
    }
};

std::unique_ptr<MessageEndpoint> MessageEndpoint::open(const std::string& className, const std::string& title, WindowMessageHandler handler,
                                                       OpenError& error)
{
    error = OpenError::Failed;
    auto folder = runtimeFolder();
    if (!folder) {
        error = OpenError::NoRuntimeFolder;
        return nullptr;
    }
    std::string path = *folder + endpointFileName(className, title);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        debugLogf("message endpoint %s: path too long for a socket", path.c_str());
        return nullptr;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    // Whoever holds the lock owns the address; a socket file found now was left by an ended owner.
    int lockFd = lockEndpoint(path);
    if (lockFd < 0) {
        if (errno == EWOULDBLOCK) error = OpenError::InUse;
        return nullptr;
    }
    ::unlink(path.c_str());
    int listenFd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd < 0 || ::bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd, SOMAXCONN) != 0) {
        debugLogf("message endpoint %s: cannot listen (errno %d)", path.c_str(), errno);
        if (listenFd >= 0) ::close(listenFd);
        ::unlink(path.c_str());
        ::close(lockFd);
        return nullptr;
    }
    error = OpenError::None;
    auto receiver = std::make_shared<Receiver>(listenFd, std::move(handler));
    return std::unique_ptr<MessageEndpoint>(new MessageEndpoint(WindowHandle{path}, lockFd, std::move(receiver)));
}

MessageEndpoint::MessageEndpoint(WindowHandle handle, int lockFd, std::shared_ptr<Receiver> receiver)
    : handle_(std::move(handle)), lockFd_(lockFd), receiver_(std::move(receiver)), thread_([state = receiver_] { state->run(); })
{
}

MessageEndpoint::~MessageEndpoint()
{
    receiver_->stop.set();
    if (receiver_->finished.wait(kStopTimeLimitMs)) {
        thread_.join();
    } else {
        debugLogf("message endpoint %s: receiving thread still in its handler after %u ms, left to finish", handle_.path.c_str(), kStopTimeLimitMs);
        thread_.detach();
    }
    ::unlink(handle_.path.c_str());
    ::close(lockFd_);
}

}  // namespace norvane

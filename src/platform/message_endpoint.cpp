#include "platform/message_endpoint.h"

#include "platform/app_paths.h"
#include "platform/debug_log.h"
#include "platform/endpoint_socket.h"
#include "platform/event.h"
#include "platform/message_frame.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace norvane {
namespace {

using Clock = std::chrono::steady_clock;

// Connections served at once, in all and per connecting process. A process beyond its share loses
// its own oldest connection, and beyond the whole the connection idle longest is closed: idle
// connections, however many, never keep another program from being served.
constexpr size_t kMaxConnections = 64;
constexpr size_t kMaxConnectionsPerProcess = 8;
// Time for a connection to bring its frame, from its acceptance or, on a kept connection, from its
// last frame. Senders write their frame right after connecting (a post gives up after one second),
// so two seconds leave room for a busy machine while a forgotten or hostile connection holds its
// place only briefly; a sender that keeps its connection for a stream of frames reconnects after a
// pause longer than that.
constexpr auto kIdleTimeLimit = std::chrono::milliseconds(MessageEndpoint::kIdleTimeLimitMs);
// Accepted in one round before the connections already held are looked at again.
constexpr size_t kAcceptsPerRound = kMaxConnections;

struct Connection {
    int fd;
    pid_t process;
    Clock::time_point deadline;
};

// The poll timeout until the earliest deadline, rounded up so that it has passed when poll
// returns; -1 (no limit) without connections.
int pollTimeout(const std::vector<Connection>& connections, Clock::time_point now)
{
    if (connections.empty()) return -1;
    auto earliest = std::min_element(connections.begin(), connections.end(),
                                     [](const Connection& a, const Connection& b) { return a.deadline < b.deadline; });
    auto left = std::chrono::ceil<std::chrono::milliseconds>(earliest->deadline - now).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, INT_MAX)) : 0;
}

}  // namespace

// Everything the receiving thread uses. The thread shares its ownership, so a thread that outlives
// the endpoint (a handler that overran the stop time limit) still finds it valid.
struct MessageEndpoint::Receiver {
    int listenFd;
    WindowMessageHandler handler;
    Event stop{Event::Reset::Manual};
    Event finished{Event::Reset::Manual};
    std::vector<Connection> connections;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kMaxFrameBytes);

    Receiver(int fd, WindowMessageHandler messageHandler) : listenFd(fd), handler(std::move(messageHandler)) {}
    ~Receiver()
    {
        for (const Connection& connection : connections) ::close(connection.fd);
        ::close(listenFd);
    }

    void run()
    {
        std::vector<pollfd> entries;
        for (;;) {
            entries.clear();
            entries.push_back({stop.fd(), POLLIN, 0});
            entries.push_back({listenFd, POLLIN, 0});
            for (const Connection& connection : connections) entries.push_back({connection.fd, POLLIN, 0});
            if (::poll(entries.data(), entries.size(), pollTimeout(connections, Clock::now())) < 0) {
                if (errno == EINTR) continue;
                debugLogf("message endpoint: poll failed (errno %d), receiving stops", errno);
                break;
            }
            if (entries[0].revents & POLLIN) break;
            // Deadlines are judged at the poll's return: a frame that arrives while a handler
            // runs is served in the next round.
            const Clock::time_point polled = Clock::now();
            // Walk backwards so that closing a connection does not shift the ones still to visit.
            for (size_t index = connections.size(); index-- > 0;) {
                if (entries[2 + index].revents != 0) {
                    if (!serve(connections[index])) closeConnection(index);
                } else if (connections[index].deadline <= polled) {
                    debugLogf("message endpoint: no frame within %lld ms, connection closed",
                              static_cast<long long>(kIdleTimeLimit.count()));
                    closeConnection(index);
                }
            }
            if (entries[1].revents & POLLIN) acceptAll();
        }
        finished.set();
    }

    void closeConnection(size_t index)
    {
        ::close(connections[index].fd);
        connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // Closes the connection idle longest among those the filter picks.
    template <typename Filter>
    void closeOldest(Filter pick)
    {
        std::optional<size_t> oldest;
        for (size_t index = 0; index < connections.size(); ++index) {
            if (pick(connections[index]) && (!oldest || connections[index].deadline < connections[*oldest].deadline)) oldest = index;
        }
        if (oldest) closeConnection(*oldest);
    }

    void acceptAll()
    {
        for (size_t accepted = 0; accepted < kAcceptsPerRound; ++accepted) {
            int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            const std::optional<pid_t> process = sameUserPeerProcess(fd);
            if (!process) {
                debugLog("message endpoint: connection of another user refused");
                ::close(fd);
                continue;
            }
            admit(fd, *process);
        }
    }

    // A sender writes its frame right after connecting, so it is usually there already: served at
    // once, it needs no further round of poll.
    void admit(int fd, pid_t process)
    {
        const auto fromProcess = [process](const Connection& connection) { return connection.process == process; };
        if (static_cast<size_t>(std::count_if(connections.begin(), connections.end(), fromProcess)) >= kMaxConnectionsPerProcess) {
            debugLogf("message endpoint: process %d holds %zu connections, its oldest closed", static_cast<int>(process),
                      kMaxConnectionsPerProcess);
            closeOldest(fromProcess);
        }
        if (connections.size() >= kMaxConnections) {
            debugLogf("message endpoint: %zu connections held, the one idle longest closed", kMaxConnections);
            closeOldest([](const Connection&) { return true; });
        }
        connections.push_back({fd, process, Clock::now() + kIdleTimeLimit});
        if (!serve(connections.back())) closeConnection(connections.size() - 1);
    }

    // Takes the packet of a connection; false when the connection is to be closed: its frame was
    // served and did not ask to keep it, the peer closed it, sent something that is not a frame, or
    // does not take its answers. A kept connection's idle time starts again with each frame.
    bool serve(Connection& connection)
    {
        const int fd = connection.fd;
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
        if (message) message->senderProcess = static_cast<int32_t>(connection.process);
        int64_t result = message && handler ? handler(*message) : 0;
        if (frame->kind == FrameKind::Send && !answer(fd, result)) return false;
        if (!frame->keepConnection) return false;
        connection.deadline = Clock::now() + kIdleTimeLimit;
        return true;
    }

    // False when the answer could not be handed over: the sender gave up waiting and closed its
    // end (the answer is then simply lost), or leaves its answers unread.
    static bool answer(int fd, int64_t result)
    {
        MessageFrame reply;
        reply.kind = FrameKind::Answer;
        reply.lParam = result;
        std::vector<uint8_t> bytes = encodeFrame(reply);
        ssize_t sent;
        while ((sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT)) < 0 && errno == EINTR) {
        }
        return sent == static_cast<ssize_t>(bytes.size());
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

/*
 * Runs the SDK server's loop on its worker thread. Each round polls the stop and wake events, the
 * listening socket and every client. For each client it then reads bytes, cuts and handles packets
 * through its SdkSession, sends queued output, and drops clients that failed or stalled.
 * Controllers, their generation and the pending announcement are shared with publish() and
 * announceDeviceListChange() under mutex_. A request that describes the controllers is parked
 * until a newer generation is published or refreshWait passes.
 */
#include "models/openrgb/sdk_server.h"

#include "models/openrgb/sdk_session.h"
#include "platform/debug_log.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace norvane::openrgb {
namespace {

constexpr size_t kReadChunkBytes = 64 * 1024;
constexpr int kListenBacklog = 8;
// DEVICE_LIST_UPDATED came with protocol version 1; older clients do not know it.
constexpr uint32_t kFirstVersionWithNotices = 1;

void closeSocket(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int millisecondsUntil(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point deadline)
{
    if (deadline <= now) return 0;
    // Rounding up keeps poll from waking just before the deadline: 1.2 ms left gives 2, not 1. The
    // 60000 cap keeps the value inside an int.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    return static_cast<int>(std::min<decltype(left)>(left, 60000));
}

// What one packet changed, passed on to the host once the controllers are unlocked.
struct CollectedEvents final : SessionEvents {
    struct Colours {
        size_t controller;
        std::vector<Rgb> colours;
    };
    struct Mode {
        size_t controller;
        size_t modeIndex;
        ModeDescription settings;
    };

    explicit CollectedEvents(const std::vector<ControllerDescription>& controllers) : controllers_(controllers) {}

    // The colours are copied when the change happens, because publish() may replace controllers_
    // once the lock is released.
    void coloursChanged(size_t controller) override { colours.push_back({controller, controllers_[controller].colours}); }
    void modeChosen(size_t controller, size_t modeIndex, const ModeDescription& settings) override
    {
        modes.push_back({controller, modeIndex, settings});
    }

    std::vector<Colours> colours;
    std::vector<Mode> modes;

private:
    const std::vector<ControllerDescription>& controllers_;
};

}  // namespace

struct SdkServer::Connection {
    Connection(int socket, uint32_t maxPayload, Clock::time_point now) : fd(socket), stream(maxPayload), lastInput(now) {}

    int fd;
    PacketStream stream;
    SdkSession session;
    std::vector<uint8_t> output;
    // The bytes of output already sent.
    size_t sent = 0;
    Clock::time_point lastInput;
    // When the unsent output last moved.
    Clock::time_point lastOutput;
    // A request that describes the controllers, waiting for them to be published anew.
    std::optional<Packet> waiting;
    // The generation current when the request was parked; a larger generation_ means a newer
    // publish.
    uint64_t waitingGeneration = 0;
    Clock::time_point waitingSince;
    // Set during a round and acted on at the round's end, where the socket is closed and the
    // connection erased.
    bool drop = false;

    size_t unsent() const { return output.size() - sent; }
};

SdkServer::SdkServer(SdkServerHost& host, SdkServerLimits limits) : host_(host), limits_(limits) {}

SdkServer::~SdkServer()
{
    stop();
}

int SdkServer::start(uint16_t port)
{
    // A running server is stopped first, so start() can rebind to a new port.
    stop();
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return errno;
    const int on = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // Other machines never reach the keyboard: loopback only.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, kListenBacklog) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // errno is saved before closeSocket and the log call, which may overwrite it.
        const int error = errno;
        closeSocket(listenFd_);
        debugLogf("OpenRGB SDK server: port %u not taken (errno %d)", port, error);
        return error;
    }
    // With port 0 the kernel picks the port, and getsockname reads back the one it chose.
    port_ = ntohs(address.sin_port);
    debugLogf("OpenRGB SDK server: listening on 127.0.0.1:%u", port_);
    thread_.start([this](Event& stop) { run(stop); });
    return 0;
}

void SdkServer::stop()
{
    // The thread is stopped before the socket is closed, so run() never polls a closed descriptor.
    thread_.stop();
    closeSocket(listenFd_);
    port_ = 0;
}

void SdkServer::publish(std::vector<ControllerDescription> controllers)
{
    {
        std::lock_guard lock(mutex_);
        for (size_t index = 0; index < controllers.size(); ++index) {
            ControllerDescription& controller = controllers[index];
            // Colours carry over by position: controller i keeps the old controller i's colours
            // only when both have the same LED count. Old and new at 104 LEDs keep them; 104 old
            // and 87 new start fresh.
            const bool kept = index < controllers_.size() && controllers_[index].leds.size() == controller.leds.size();
            if (kept) controller.colours = std::move(controllers_[index].colours);
            // The resize gives colours exactly one entry per LED in every case.
            controller.colours.resize(controller.leds.size());
        }
        controllers_ = std::move(controllers);
        ++generation_;
    }
    // wake_ interrupts poll, so parked requests see the new generation at once.
    wake_.set();
}

void SdkServer::announceDeviceListChange()
{
    {
        std::lock_guard lock(mutex_);
        announcePending_ = true;
    }
    wake_.set();
}

void SdkServer::run(Event& stop)
{
    std::vector<Connection> connections;
    std::vector<pollfd> fds;
    for (;;) {
        Clock::time_point now = Clock::now();
        // The array is rebuilt each round with a fixed layout: 0 stop, 1 wake, 2 listen, and 3 + i
        // for connection i.
        fds.clear();
        fds.push_back({stop.fd(), POLLIN, 0});
        fds.push_back({wake_.fd(), POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        for (const Connection& connection : connections) {
            // A client whose request waits reads nothing more meanwhile (its packets wait in the
            // socket, in order), and is left out of the poll when it has nothing to be sent.
            const bool reading = !connection.waiting;
            const bool writing = connection.unsent() > 0;
            const short events = static_cast<short>((reading ? POLLIN : 0) | (writing ? POLLOUT : 0));
            // A descriptor of -1 makes poll skip the entry while the index layout stays intact.
            fds.push_back({reading || writing ? connection.fd : -1, events, 0});
        }
        // A poll failure other than EINTR ends the loop, which closes every connection.
        if (::poll(fds.data(), fds.size(), pollTimeout(connections, now)) < 0 && errno != EINTR) {
            debugLogf("OpenRGB SDK server: poll failed (errno %d)", errno);
            break;
        }
        if (stop.isSet()) break;
        now = Clock::now();

        bool announce = false;
        if ((fds[1].revents & POLLIN) != 0) {
            // Resets the automatic event; the flag is swapped out under the lock so one
            // announcement goes out only once.
            wake_.wait(0);
            std::lock_guard lock(mutex_);
            announce = std::exchange(announcePending_, false);
        }
        for (size_t index = 0; index < connections.size(); ++index) {
            Connection& connection = connections[index];
            const short revents = fds[3 + index].revents;
            if ((revents & (POLLERR | POLLNVAL)) != 0) connection.drop = true;
            // POLLHUP is treated like input, so that recv sees the 0 that marks a closed peer.
            if (!connection.drop && !connection.waiting && (revents & (POLLIN | POLLHUP)) != 0) {
                connection.drop = !receive(connection);
            }
            if (!connection.drop && announce && connection.session.version() >= kFirstVersionWithNotices) {
                appendPacket(connection.output, 0, PacketId::DeviceListUpdated, {});
            }
            if (!connection.drop) connection.drop = !process(connection, now);
            if (!connection.drop) connection.drop = !flush(connection, now);
            if (!connection.drop) {
                if (const char* reason = stalled(connection, now)) {
                    debugLogf("OpenRGB SDK server: client \"%s\" dropped: %s", connection.session.clientName().c_str(), reason);
                    connection.drop = true;
                }
            }
        }
        for (Connection& connection : connections) {
            if (connection.drop) closeSocket(connection.fd);
        }
        // Connections are removed only after the loop, so fds[3 + index] lines up with connections
        // throughout it.
        std::erase_if(connections, [](const Connection& connection) { return connection.fd < 0; });
        // New clients are accepted last, after erasing, so they first appear in the next round's
        // poll array.
        if ((fds[2].revents & POLLIN) != 0) acceptClients(connections);
        clientCount_.store(connections.size());
    }
    for (Connection& connection : connections) closeSocket(connection.fd);
    clientCount_.store(0);
}

void SdkServer::acceptClients(std::vector<Connection>& connections)
{
    for (;;) {
        // Takes every pending connection; any failure ends the loop, including an empty queue on
        // this non-blocking socket.
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        // Over the limit the client is accepted and closed at once, so its connection ends instead
        // of waiting.
        if (connections.size() >= limits_.maxClients) {
            debugLog("OpenRGB SDK server: a client was refused, too many are connected");
            closeSocket(fd);
            continue;
        }
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        connections.emplace_back(fd, limits_.maxPayloadBytes, Clock::now());
    }
}

bool SdkServer::receive(Connection& connection)
{
    std::array<uint8_t, kReadChunkBytes> buffer;
    // One read of at most 64 KiB per round; further bytes wait in the socket for the next poll.
    const ssize_t received = ::recv(connection.fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    // 0 means the peer closed. Transient errors keep the connection; other errors drop it.
    if (received == 0) return false;
    if (received < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    connection.lastInput = Clock::now();
    connection.stream.append(std::span(buffer.data(), static_cast<size_t>(received)));
    return true;
}

bool SdkServer::process(Connection& connection, Clock::time_point now)
{
    for (;;) {
        // A parked request is handled once a newer generation is published or refreshWait (250 ms
        // by default) has passed since parking. Until then, no later packet is handled.
        if (connection.waiting) {
            bool current;
            {
                std::lock_guard lock(mutex_);
                current = generation_ > connection.waitingGeneration;
            }
            if (!current && now < connection.waitingSince + limits_.refreshWait) return true;
            const Packet packet = std::move(*connection.waiting);
            connection.waiting.reset();
            handle(connection, packet);
            // After the parked request, any whole packets already in the stream are handled in
            // order.
            continue;
        }
        Packet packet;
        switch (connection.stream.next(packet)) {
        case PacketStream::Result::NeedMore:
            return true;
        case PacketStream::Result::Broken:
            debugLogf("OpenRGB SDK server: client \"%s\" dropped: its packets lost their framing or grew too large",
                      connection.session.clientName().c_str());
            return false;
        case PacketStream::Result::Packet:
            break;
        }
        if (SdkSession::describesControllers(packet.header)) {
            {
                std::lock_guard lock(mutex_);
                // The generation is noted before asking for a refresh, so the publish that answers
                // this request raises generation_ past it.
                connection.waitingGeneration = generation_;
            }
            connection.waitingSince = now;
            connection.waiting = std::move(packet);
            askForRefresh(now);
            continue;
        }
        handle(connection, packet);
    }
}

void SdkServer::handle(Connection& connection, const Packet& packet)
{
    // Once all output has gone, the buffer is rewound so new replies start at offset zero and the
    // buffer does not grow.
    if (connection.unsent() == 0) {
        connection.output.clear();
        connection.sent = 0;
    }
    std::unique_lock lock(mutex_);
    CollectedEvents events(controllers_);
    connection.session.handle(packet, controllers_, events, connection.output);
    lock.unlock();
    // Host calls run after the unlock, so a host that calls publish(), which locks mutex_, cannot
    // deadlock.
    for (const CollectedEvents::Colours& change : events.colours) host_.coloursChanged(change.controller, change.colours);
    for (const CollectedEvents::Mode& mode : events.modes) host_.modeChosen(mode.controller, mode.modeIndex, mode.settings);
}

bool SdkServer::flush(Connection& connection, Clock::time_point now)
{
    if (connection.unsent() == 0) {
        // With nothing pending, lastOutput follows now, so the stall clock starts when output
        // begins to wait.
        connection.lastOutput = now;
        return true;
    }
    // The cap is checked before sending, so a client that never reads is dropped once its queue
    // passes maxPendingOutputBytes.
    if (connection.unsent() > limits_.maxPendingOutputBytes) {
        debugLogf("OpenRGB SDK server: client \"%s\" dropped: it does not take its replies",
                  connection.session.clientName().c_str());
        return false;
    }
    const ssize_t sent = ::send(connection.fd, connection.output.data() + connection.sent, connection.unsent(),
                                MSG_DONTWAIT | MSG_NOSIGNAL);
    // Would-block and interrupted sends keep the connection; any other error drops it.
    if (sent < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (sent > 0) connection.lastOutput = now;
    connection.sent += static_cast<size_t>(sent);
    if (connection.unsent() == 0) {
        connection.output.clear();
        connection.sent = 0;
    }
    return true;
}

const char* SdkServer::stalled(const Connection& connection, Clock::time_point now) const
{
    if (connection.unsent() > 0 && now - connection.lastOutput > limits_.stallLimit) return "it does not take its replies";
    // A parked client reads nothing, so its unfinished packet is not counted against it.
    if (!connection.waiting && connection.stream.partial() && now - connection.lastInput > limits_.stallLimit) {
        return "it left a packet unfinished";
    }
    return nullptr;
}

void SdkServer::askForRefresh(Clock::time_point now)
{
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        generation = generation_;
    }
    // One question at a time: requests that come before its answer wait for the same answer.
    if (refreshAskedAt_ && generation == refreshAskedGeneration_ && now < *refreshAskedAt_ + limits_.refreshWait) return;
    refreshAskedAt_ = now;
    refreshAskedGeneration_ = generation;
    // Called with the mutex released, since the host answers with publish(), which takes it.
    host_.refreshRequested();
}

int SdkServer::pollTimeout(const std::vector<Connection>& connections, Clock::time_point now) const
{
    std::optional<Clock::time_point> deadline;
    const auto consider = [&](Clock::time_point at) { deadline = deadline ? std::min(*deadline, at) : at; };
    for (const Connection& connection : connections) {
        if (connection.waiting) consider(connection.waitingSince + limits_.refreshWait);
        if (connection.unsent() > 0) consider(connection.lastOutput + limits_.stallLimit);
        if (!connection.waiting && connection.stream.partial()) consider(connection.lastInput + limits_.stallLimit);
    }
    // When no connection has a deadline, -1 makes poll wait for an event with no timeout.
    return deadline ? millisecondsUntil(now, *deadline) : -1;
}

}  // namespace norvane::openrgb

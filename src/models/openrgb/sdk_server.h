#pragma once

#include "models/openrgb/controller_description.h"
#include "models/openrgb/packet_stream.h"
#include "platform/event.h"
#include "platform/worker_thread.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace norvane::openrgb {

// What the server asks of the program around it, on the server's thread. None of it may wait for
// the user-interface thread.
class SdkServerHost {
public:
    virtual ~SdkServerHost() = default;
    // A client asked for the controllers' description: publish() them as they are now. The reply
    // waits for that a short while (SdkServerLimits::refreshWait), then goes out as it stands.
    virtual void refreshRequested() = 0;
    // A client set LED colours of the controller; colours holds one entry per LED.
    virtual void coloursChanged(size_t controller, std::span<const Rgb> colours) = 0;
    // A client chose the controller's mode at this index of its description, with these settings.
    virtual void modeChosen(size_t controller, size_t modeIndex, const ModeDescription& settings) = 0;
};

struct SdkServerLimits {
    size_t maxClients = 8;
    // The largest packet a client may send (all LED colours of 65 535 LEDs take 256 KiB).
    uint32_t maxPayloadBytes = 1024 * 1024;
    // Replies and notices a client has not taken; past it the client is dropped.
    size_t maxPendingOutputBytes = 4 * 1024 * 1024;
    // A client that leaves a packet unfinished, or takes none of its replies, this long is dropped.
    // A client may stay quiet between packets as long as it likes.
    std::chrono::milliseconds stallLimit{5000};
    std::chrono::milliseconds refreshWait{250};
};

// The OpenRGB SDK server: it listens on 127.0.0.1 only, and runs every client connection on its
// own thread with poll, so that no client can hold up the program. Each client has its protocol
// session (SdkSession); the controllers they see are the ones last published, with the LED
// colours the clients set.
class SdkServer {
public:
    static constexpr uint32_t kStopLimitMs = 1000;

    explicit SdkServer(SdkServerHost& host, SdkServerLimits limits = {});
    ~SdkServer();
    SdkServer(const SdkServer&) = delete;
    SdkServer& operator=(const SdkServer&) = delete;

    // Stops a running server, binds 127.0.0.1:port (0: a free port) and starts the thread. 0 when
    // it listens, otherwise the errno of the failure (EADDRINUSE: another program holds the port).
    int start(uint16_t port);
    // Closes every connection and the listening socket.
    void stop();
    bool running() const { return listenFd_ >= 0; }
    // The port listened on; 0 while stopped.
    uint16_t port() const { return port_; }
    size_t clientCount() const { return clientCount_.load(); }

    // The controllers as they are now, replacing those published before; a controller keeps the
    // LED colours the clients set while its LED count stays the same. Any thread.
    void publish(std::vector<ControllerDescription> controllers);
    // DEVICE_LIST_UPDATED to every client that negotiated protocol version 1 or later. Any thread.
    void announceDeviceListChange();

private:
    struct Connection;
    using Clock = std::chrono::steady_clock;

    void run(Event& stop);
    void acceptClients(std::vector<Connection>& connections);
    // Reads what the client sent and handles its packets; false when it is to be dropped.
    bool receive(Connection& connection);
    bool process(Connection& connection, Clock::time_point now);
    void handle(Connection& connection, const Packet& packet);
    // Sends what the client can take now; false when the client is gone.
    bool flush(Connection& connection, Clock::time_point now);
    // Why the client is to be dropped now, or null.
    const char* stalled(const Connection& connection, Clock::time_point now) const;
    void askForRefresh(Clock::time_point now);
    int pollTimeout(const std::vector<Connection>& connections, Clock::time_point now) const;

    SdkServerHost& host_;
    SdkServerLimits limits_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<size_t> clientCount_{0};

    // Shared with publish() and announceDeviceListChange().
    std::mutex mutex_;
    std::vector<ControllerDescription> controllers_;
    uint64_t generation_ = 0;
    bool announcePending_ = false;
    Event wake_{Event::Reset::Automatic};

    // The server thread's own.
    std::optional<Clock::time_point> refreshAskedAt_;
    uint64_t refreshAskedGeneration_ = 0;

    // Last, so that it stops before anything it uses goes away.
    WorkerThread thread_{kStopLimitMs};
};

}  // namespace norvane::openrgb

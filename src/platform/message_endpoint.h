#pragma once

#include "platform/window_message.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace norvane {

// Receives a message and returns its result (the answer of a send; ignored for a post). It runs
// on the endpoint's receiving thread, one message at a time, in the order they arrive; the shell
// hands each message on to its UI thread from here. While a handler waits for the UI thread, a send
// from that same thread to this endpoint cannot be answered and ends only at its time limit.
using WindowMessageHandler = std::function<int64_t(const WindowMessage&)>;

// The part of a window that other programs reach: a local socket in the runtime folder, named
// from the window's class name and title, with one receiving thread. Messages from other programs
// are checked before the handler sees them: only peers running as this user are accepted, a packet
// that is not one well-formed frame is dropped with its connection, and a registered message whose
// name this process never registered is dropped (a send of it is answered 0). Each message carries
// the id of the process that sent it (senderProcess), so that a handler can tell whose it is. A
// connection carries one message: it is closed once its frame is served (after the answer of a
// send), which spares the receiving thread a wake-up for the sender's hang-up. A sender with a
// stream of messages (WindowMessageChannel) marks its frames to keep the connection: it then stays
// open and serves them in order, each send answered before the next frame is read. A connection
// that brings no frame for two seconds (a kept one: since its last frame) is closed, and each
// connecting process holds only a few at once, so connections left idle never keep another
// program from being served.
class MessageEndpoint {
public:
    enum class OpenError {
        None,
        NoRuntimeFolder,  // the runtime folder is missing or unsafe
        InUse,            // a live endpoint of another owner has this class name and title
        Failed,           // the socket could not be made
    };

    // Null on failure, with the reason in error. An endpoint file left by a program that was killed
    // is replaced.
    static std::unique_ptr<MessageEndpoint> open(const std::string& className, const std::string& title, WindowMessageHandler handler,
                                                 OpenError& error);

    // Stops the receiving thread (waiting at most kStopTimeLimitMs for a handler still running,
    // then leaving it to finish on its own) and removes the endpoint file.
    ~MessageEndpoint();
    MessageEndpoint(const MessageEndpoint&) = delete;
    MessageEndpoint& operator=(const MessageEndpoint&) = delete;

    // The handle under which findWindow finds this endpoint.
    const WindowHandle& handle() const { return handle_; }

    static constexpr uint32_t kStopTimeLimitMs = 1000;
    // A connection that brings no frame for this long (a kept one: since its last frame) is closed.
    static constexpr uint32_t kIdleTimeLimitMs = 2000;

private:
    struct Receiver;

    MessageEndpoint(WindowHandle handle, int lockFd, std::shared_ptr<Receiver> receiver);

    WindowHandle handle_;
    int lockFd_;
    std::shared_ptr<Receiver> receiver_;
    std::thread thread_;
};

}  // namespace norvane

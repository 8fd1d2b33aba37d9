#pragma once

#include "platform/event.h"
#include "platform/message_exchange.h"
#include "platform/window_message.h"
#include "platform/window_messenger.h"

#include <cstdint>
#include <vector>

namespace norvane {

// A sender's lasting connection to one window, for a stream of messages (a frame every few
// milliseconds): sends and posts go over the same connection, in order, which spares both programs
// a connect, an accept, a peer check and a close per message. The connection is made with the
// first message; the endpoint keeps it while messages come and closes it once it has been idle for
// its time limit. A message that finds the connection closed by the endpoint (idle, or the window's
// program restarted) reconnects once and goes again; a connection left idle for half the endpoint's
// limit is not used again, so that a message never races the endpoint's closing. It is used by the
// one thread that owns it.
class WindowMessageChannel {
public:
    explicit WindowMessageChannel(WindowHandle window = {});
    ~WindowMessageChannel();
    WindowMessageChannel(WindowMessageChannel&& other) noexcept;
    WindowMessageChannel& operator=(WindowMessageChannel&& other) noexcept;
    WindowMessageChannel(const WindowMessageChannel&) = delete;
    WindowMessageChannel& operator=(const WindowMessageChannel&) = delete;

    const WindowHandle& window() const { return window_; }

    // As sendMessage: waits for the handler's result, at most timeLimitMs (kInfinite for no limit),
    // or until cancel is set, for the connection, the hand-over and the answer together. A send
    // that ends without its answer gives the connection up, so that a late answer never meets a
    // later message.
    SendResult send(const WindowMessage& message, uint32_t timeLimitMs, const Event* cancel = nullptr);

    // As postMessage: true when the message was handed to the endpoint.
    bool post(const WindowMessage& message);

private:
    // One message on the kept connection: connects when there is none (or only one idle too long),
    // hands the packet over and, for a send, waits for the answer (in the result); reconnects and
    // goes again once when the endpoint had closed the connection. Answered when all went through.
    SendResult exchange(const std::vector<uint8_t>& bytes, const MessageDeadline& deadline, const Event* cancel, bool awaitsAnswer);
    void disconnect();

    WindowHandle window_;
    int fd_ = -1;
    MessageClock::time_point lastUsed_;
};

}  // namespace norvane

#pragma once

#include "platform/endpoint_socket.h"
#include "platform/event.h"
#include "platform/message_frame.h"
#include "platform/window_message.h"
#include "platform/window_messenger.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace norvane {

// The sender's side of one message on a connected endpoint socket, shared by the calls that open a
// connection per message (window_messenger.h) and the kept connection of WindowMessageChannel.

using MessageClock = std::chrono::steady_clock;
// A post waits only for the connection and the hand-over, never for the handler.
inline constexpr uint32_t kPostTimeLimitMs = 1000;

// When a wait must end; none: no limit.
using MessageDeadline = std::optional<MessageClock::time_point>;

// The deadline timeLimitMs from now; none for kInfinite.
MessageDeadline deadlineAfter(uint32_t timeLimitMs);
// The milliseconds left until the deadline, rounded up (0 once it has passed); kInfinite without one.
uint32_t timeLeftMs(const MessageDeadline& deadline);

// The packet that carries message as a frame of this kind; empty (and a line in the debug log)
// when the message cannot be framed: not registered here, or a payload too large.
std::vector<uint8_t> encodedMessage(const WindowMessage& message, FrameKind kind, bool keepConnection = false);

enum class ExchangeStatus {
    Done,       // the packet went out, or the answer came (in answer)
    Closed,     // the endpoint had closed the connection, or closed it without answering
    TimedOut,   // the deadline passed first
    Cancelled,  // the cancel event was set first
    Failed,     // a socket error, or a packet that is not an answer
};

// Hands one packet over whole, waiting for room in the socket until the deadline or the cancel
// event (looked at only, never reset).
ExchangeStatus sendPacket(int fd, std::span<const uint8_t> bytes, const MessageDeadline& deadline, const Event* cancel);

// Waits for the answer of a Send frame on fd until the deadline or the cancel event; its result in
// answer when Done.
ExchangeStatus awaitAnswer(int fd, const MessageDeadline& deadline, const Event* cancel, int64_t& answer);

// How a send whose connection could not be made (any status but Connected) is reported.
SendStatus sendStatusOf(ConnectStatus status);

// How a send that ended with this status is reported: Done is Answered, a connection closed
// without an answer is Failed.
SendStatus sendStatusOf(ExchangeStatus status);

}  // namespace norvane

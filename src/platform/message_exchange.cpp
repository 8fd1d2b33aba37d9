/*
 * Builds the deadline and poll timeouts one message needs, then drives the exchange on a
 * non-blocking socket: encodedMessage yields the packet, sendPacket hands it over whole, waiting
 * with poll for room whenever the socket is full, and, for a Send, awaitAnswer waits for one
 * packet and decodes it as an answer. Every wait also watches the optional cancel event. The two
 * sendStatusOf overloads fold connection and exchange results into the SendStatus a caller
 * reports.
 */
#include "platform/message_exchange.h"

#include "platform/debug_log.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/socket.h>

namespace norvane {
namespace {

// The poll timeout until the deadline, rounded up so that it has passed when poll returns; -1 (no
// limit) without one.
int pollTimeout(const MessageDeadline& deadline)
{
    // timeLeftMs never returns kInfinite for a real deadline, so -1 only means no deadline; the
    // min keeps the value within poll's int range.
    const uint32_t left = timeLeftMs(deadline);
    return left == kInfinite ? -1 : static_cast<int>(std::min<uint32_t>(left, INT_MAX));
}

// Waits until fd reports one of events (or a hang-up or error), the deadline passes or the cancel
// event is set. Done when fd is ready.
ExchangeStatus waitFor(int fd, short events, const MessageDeadline& deadline, const Event* cancel)
{
    // Without a cancel event the second entry gets fd -1, which poll ignores, so only fd can end
    // the wait early.
    pollfd entries[2] = {{fd, events, 0}, {cancel != nullptr ? cancel->fd() : -1, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(entries, 2, pollTimeout(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return ExchangeStatus::Failed;
        if (ready == 0) return ExchangeStatus::TimedOut;
        // fd is checked first, so when the socket and the cancel event are ready together the
        // exchange goes on; a hang-up or error also counts, and the following send or recv reports
        // it.
        if (entries[0].revents != 0) return ExchangeStatus::Done;
        if (entries[1].revents & POLLIN) return ExchangeStatus::Cancelled;
    }
}

// Errors that mean the endpoint has ended or dropped the connection rather than that the socket
// failed.
bool isClosedConnection(int error)
{
    return error == EPIPE || error == ECONNRESET || error == ENOTCONN || error == ECONNREFUSED;
}

}  // namespace

MessageDeadline deadlineAfter(uint32_t timeLimitMs)
{
    if (timeLimitMs == kInfinite) return std::nullopt;
    return MessageClock::now() + std::chrono::milliseconds(timeLimitMs);
}

uint32_t timeLeftMs(const MessageDeadline& deadline)
{
    if (!deadline) return kInfinite;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - MessageClock::now()).count();
    // Example: 1500.2 ms left rounds up to 1501; a passed deadline clamps to 0, and the cap at
    // kInfinite - 1 keeps a very distant deadline from reading as none.
    return static_cast<uint32_t>(std::clamp<long long>(left, 0, kInfinite - 1));
}

std::vector<uint8_t> encodedMessage(const WindowMessage& message, FrameKind kind, bool keepConnection)
{
    auto frame = frameForMessage(message, kind, keepConnection);
    if (!frame) {
        debugLogf("window message %u: not registered or payload too large, not sent", message.message);
        return {};
    }
    return encodeFrame(*frame);
}

// One frame is one packet: it goes out whole or not at all.
ExchangeStatus sendPacket(int fd, std::span<const uint8_t> bytes, const MessageDeadline& deadline, const Event* cancel)
{
    for (;;) {
        // MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of a signal; MSG_DONTWAIT
        // lets a full socket return EAGAIN and wait below.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent == static_cast<ssize_t>(bytes.size())) return ExchangeStatus::Done;
        // Any short send is a failure, as a packet is never finished in pieces.
        if (sent >= 0) return ExchangeStatus::Failed;
        if (errno == EINTR) continue;
        if (isClosedConnection(errno)) return ExchangeStatus::Closed;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return ExchangeStatus::Failed;
        const ExchangeStatus room = waitFor(fd, POLLOUT, deadline, cancel);
        if (room != ExchangeStatus::Done) return room;
    }
}

ExchangeStatus awaitAnswer(int fd, const MessageDeadline& deadline, const Event* cancel, int64_t& answer)
{
    const ExchangeStatus ready = waitFor(fd, POLLIN, deadline, cancel);
    if (ready != ExchangeStatus::Done) return ready;
    // An answer is exactly a header with no name or payload; the extra byte makes a longer packet
    // arrive as 37 bytes, which decodeFrame rejects, instead of being cut to something that looks
    // valid.
    uint8_t buffer[kFrameHeaderBytes + 1];
    ssize_t received;
    while ((received = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) < 0 && errno == EINTR) {
    }
    // Zero bytes means the endpoint closed without answering.
    if (received == 0 || (received < 0 && isClosedConnection(errno))) return ExchangeStatus::Closed;
    if (received < 0) return ExchangeStatus::Failed;
    auto frame = decodeFrame(std::span<const uint8_t>(buffer, static_cast<size_t>(received)));
    if (!frame || frame->kind != FrameKind::Answer) return ExchangeStatus::Failed;
    answer = frame->lParam;
    return ExchangeStatus::Done;
}

SendStatus sendStatusOf(ConnectStatus status)
{
    switch (status) {
    case ConnectStatus::NoEndpoint: return SendStatus::NoWindow;
    case ConnectStatus::TimedOut: return SendStatus::TimedOut;
    // Connected should not reach this overload; it falls through to Failed like any unexpected
    // status.
    case ConnectStatus::Connected:
    case ConnectStatus::Failed: break;
    }
    return SendStatus::Failed;
}

SendStatus sendStatusOf(ExchangeStatus status)
{
    switch (status) {
    case ExchangeStatus::Done: return SendStatus::Answered;
    case ExchangeStatus::TimedOut: return SendStatus::TimedOut;
    case ExchangeStatus::Cancelled: return SendStatus::Cancelled;
    case ExchangeStatus::Closed:
    case ExchangeStatus::Failed: break;
    }
    return SendStatus::Failed;
}

}  // namespace norvane

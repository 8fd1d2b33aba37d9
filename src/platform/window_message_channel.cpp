#include "platform/window_message_channel.h"

#include "platform/endpoint_socket.h"
#include "platform/message_endpoint.h"

#include <unistd.h>
#include <utility>

namespace norvane {
namespace {

// A connection idle for this long is not used again: the endpoint closes it once it has been idle
// for its own limit, counted from when it served the last frame, which is never before the sender
// sent it. Half the limit leaves the other half for a frame on its way.
constexpr auto kReuseLimit = std::chrono::milliseconds(MessageEndpoint::kIdleTimeLimitMs / 2);

}  // namespace

WindowMessageChannel::WindowMessageChannel(WindowHandle window) : window_(std::move(window)) {}

WindowMessageChannel::~WindowMessageChannel()
{
    disconnect();
}

WindowMessageChannel::WindowMessageChannel(WindowMessageChannel&& other) noexcept
    : window_(std::move(other.window_)), fd_(std::exchange(other.fd_, -1)), lastUsed_(other.lastUsed_)
{
}

WindowMessageChannel& WindowMessageChannel::operator=(WindowMessageChannel&& other) noexcept
{
    if (this != &other) {
        disconnect();
        window_ = std::move(other.window_);
        fd_ = std::exchange(other.fd_, -1);
        lastUsed_ = other.lastUsed_;
    }
    return *this;
}

SendResult WindowMessageChannel::send(const WindowMessage& message, uint32_t timeLimitMs, const Event* cancel)
{
    const MessageDeadline deadline = deadlineAfter(timeLimitMs);
    const std::vector<uint8_t> bytes = encodedMessage(message, FrameKind::Send, true);
    if (bytes.empty()) return {SendStatus::Failed, 0};
    return exchange(bytes, deadline, cancel, true);
}

bool WindowMessageChannel::post(const WindowMessage& message)
{
    const MessageDeadline deadline = deadlineAfter(kPostTimeLimitMs);
    const std::vector<uint8_t> bytes = encodedMessage(message, FrameKind::Post, true);
    return !bytes.empty() && exchange(bytes, deadline, nullptr, false).status == SendStatus::Answered;
}

SendResult WindowMessageChannel::exchange(const std::vector<uint8_t>& bytes, const MessageDeadline& deadline, const Event* cancel,
                                          bool awaitsAnswer)
{
    if (!window_.valid()) return {SendStatus::NoWindow, 0};
    if (fd_ >= 0 && MessageClock::now() - lastUsed_ >= kReuseLimit) disconnect();
    for (;;) {
        const bool kept = fd_ >= 0;
        if (!kept) {
            ConnectStatus connected;
            fd_ = connectEndpoint(window_.path, timeLeftMs(deadline), connected);
            if (connected != ConnectStatus::Connected) return {sendStatusOf(connected), 0};
        }
        lastUsed_ = MessageClock::now();
        int64_t answer = 0;
        ExchangeStatus status = sendPacket(fd_, bytes, deadline, cancel);
        if (status == ExchangeStatus::Done && awaitsAnswer) status = awaitAnswer(fd_, deadline, cancel, answer);
        if (status == ExchangeStatus::Done) return {SendStatus::Answered, answer};
        disconnect();
        // Only a connection that has already carried messages is tried again: a fresh one that the
        // endpoint closes at once has refused this message.
        if (status != ExchangeStatus::Closed || !kept) return {sendStatusOf(status), 0};
    }
}

void WindowMessageChannel::disconnect()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace norvane

#pragma once

#include "platform/event.h"
#include "platform/window_message.h"

#include <cstdint>
#include <optional>
#include <string>

namespace norvane {

// Sending window messages to other programs' windows (and to this program's own endpoints):
// FindWindow, SendMessageTimeout, PostMessage and BroadcastSystemMessage over the endpoints of
// the runtime folder. Each message opens its own connection, so every call is independent and
// may come from any thread. A stream of messages to one window goes cheaper over the one
// connection that a WindowMessageChannel keeps.

// FindWindow: a live endpoint whose class name and title are these; an empty optional matches
// any class or any title. An invalid handle when there is none; endpoints left by ended programs
// are removed on the way.
WindowHandle findWindow(const std::optional<std::string>& className, const std::optional<std::string>& title);

enum class SendStatus {
    Answered,   // the receiver's handler ran; answer holds its result
    NoWindow,   // no live endpoint at the handle
    TimedOut,   // no answer within the time limit
    Cancelled,  // the cancel event was set while waiting for the answer
    Failed,     // the message could not be framed, or the receiver dropped it
};

struct SendResult {
    SendStatus status = SendStatus::Failed;
    int64_t answer = 0;
};

// SendMessage: delivers the message and waits for the handler's result, at most timeLimitMs
// (kInfinite for no limit). A worker thread passes its stop event as cancel so that a receiver
// that never answers cannot hold it; the event is only looked at, never reset.
SendResult sendMessage(const WindowHandle& window, const WindowMessage& message, uint32_t timeLimitMs, const Event* cancel = nullptr);

// PostMessage: hands the message over without waiting for the handler. True when it was delivered
// to the endpoint's queue.
bool postMessage(const WindowHandle& window, const WindowMessage& message);

// BroadcastSystemMessage: posts the message to every live endpoint of the runtime folder, this
// program's own included. The number of endpoints reached.
int broadcastMessage(const WindowMessage& message);

}  // namespace norvane

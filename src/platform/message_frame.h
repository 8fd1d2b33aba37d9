#pragma once

#include "platform/registered_messages.h"
#include "platform/window_message.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace norvane {

// The wire form of a window message between programs: one frame per socket packet, a fixed
// header, then the message name, then the copy-data bytes. All numbers are little-endian.
//
//   0  "NRVM"                   8  wParam  (u64)     32  payload length (u32)
//   4  version 1               16  lParam  (i64)     36  name bytes, then payload bytes
//   5  kind (+ 0x80: kept)     24  dwData  (u64)
//   6  body: 0 registered message, 1 copy data
//   7  name length
//
// A connection carries one Post or Send frame (and the answer of a Send), after which the endpoint
// closes it, unless the frame's kind byte has the 0x80 flag: then the endpoint keeps the
// connection open for the sender's next frame, in order, each Send answered before the next frame
// is read. A kept connection that brings no frame for the endpoint's idle limit is closed.
//
// A frame from another program is checked against every rule here before anything reads it.

// The largest copy-data payload. A socket packet must fit the sender's socket buffer (about
// 208 KiB by default), and the largest payload the program exchanges is a few KiB.
inline constexpr size_t kMaxCopyDataBytes = 64 * 1024;
inline constexpr size_t kFrameHeaderBytes = 36;
inline constexpr size_t kMaxFrameBytes = kFrameHeaderBytes + kMaxMessageNameLength + kMaxCopyDataBytes;

enum class FrameKind : uint8_t {
    Post = 1,    // no answer expected
    Send = 2,    // the receiver answers with the handler's result
    Answer = 3,  // the result (in lParam) of a Send
};

struct MessageFrame {
    FrameKind kind = FrameKind::Post;
    bool copyData = false;  // the body is a WM_COPYDATA payload, not a registered message
    std::string name;       // the registered message's name; empty for copy data and answers
    uint64_t wParam = 0;
    int64_t lParam = 0;
    uint64_t dwData = 0;
    std::vector<uint8_t> payload;
    bool keepConnection = false;  // Post and Send only: the connection stays open for more frames
};

// Empty when the frame breaks a rule: an unknown kind, a registered message without a valid name
// or with copy data, a payload over kMaxCopyDataBytes, an answer carrying anything but lParam or
// asking to keep the connection.
std::vector<uint8_t> encodeFrame(const MessageFrame& frame);

// Empty when the bytes are not exactly one well-formed frame: too short, wrong magic or version,
// unknown kind or body, lengths that do not add up to the packet size, or any rule above broken.
std::optional<MessageFrame> decodeFrame(std::span<const uint8_t> bytes);

// The frame that carries message: copy data for WM_COPYDATA, otherwise the registered name of the
// id. Empty when the id is not a registered message of this process or the payload is too large.
std::optional<MessageFrame> frameForMessage(const WindowMessage& message, FrameKind kind, bool keepConnection = false);

// The message a Post or Send frame carries for this process; empty when its name was never
// registered here, so that nobody here can be waiting for it.
std::optional<WindowMessage> messageInFrame(const MessageFrame& frame);

}  // namespace norvane

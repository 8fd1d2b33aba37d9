/*
 * Converts window messages to and from the single-packet wire form. frameForMessage builds a frame
 * from a message and encodeFrame serialises it; decodeFrame parses received bytes and
 * messageInFrame maps the frame back to a message of this process. followsRules is applied when
 * building, encoding and decoding, so a frame made here and one accepted from another program obey
 * the same constraints.
 */
#include "platform/message_frame.h"

#include <cstring>

namespace norvane {
namespace {

constexpr uint8_t kMagic[4] = {'N', 'R', 'V', 'M'};
constexpr uint8_t kVersion = 1;
constexpr uint8_t kBodyRegistered = 0;
constexpr uint8_t kBodyCopyData = 1;
// The kind byte's top bit carries the keep flag; kinds are 1 to 3, so a kept Send goes out as 0x82
// and decode masks the bit off before checking the kind.
constexpr uint8_t kKeepConnectionFlag = 0x80;

bool isValidName(const std::string& name)
{
    // A registered message's name must be non-empty, within kMaxMessageNameLength and contain no
    // NUL byte.
    return !name.empty() && name.size() <= kMaxMessageNameLength && name.find('\0') == std::string::npos;
}

bool followsRules(const MessageFrame& frame)
{
    switch (frame.kind) {
    case FrameKind::Answer:
        // An answer carries nothing but lParam.
        return !frame.keepConnection && !frame.copyData && frame.name.empty() && frame.wParam == 0 && frame.dwData == 0 && frame.payload.empty();
    case FrameKind::Post:
    case FrameKind::Send:
        // Copy data carries no name, and its payload bound keeps the whole frame within
        // kMaxFrameBytes.
        if (frame.copyData) return frame.name.empty() && frame.payload.size() <= kMaxCopyDataBytes;
        return isValidName(frame.name) && frame.dwData == 0 && frame.payload.empty();
    }
    return false;
}

void putLittleEndian(uint8_t* at, uint64_t value, size_t size)
{
    // Example: value 0x0102 with size 2 writes 02 then 01; getLittleEndian reads it back the same
    // way.
    for (size_t i = 0; i < size; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t getLittleEndian(const uint8_t* at, size_t size)
{
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= static_cast<uint64_t>(at[i]) << (8 * i);
    return value;
}

}  // namespace

std::vector<uint8_t> encodeFrame(const MessageFrame& frame)
{
    if (!followsRules(frame)) return {};
    // Example: a registered message with a 10-byte name and no payload takes 36 + 10 = 46 bytes.
    std::vector<uint8_t> bytes(kFrameHeaderBytes + frame.name.size() + frame.payload.size());
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    bytes[4] = kVersion;
    bytes[5] = static_cast<uint8_t>(static_cast<uint8_t>(frame.kind) | (frame.keepConnection ? kKeepConnectionFlag : 0));
    bytes[6] = frame.copyData ? kBodyCopyData : kBodyRegistered;
    bytes[7] = static_cast<uint8_t>(frame.name.size());
    putLittleEndian(&bytes[8], frame.wParam, 8);
    putLittleEndian(&bytes[16], static_cast<uint64_t>(frame.lParam), 8);
    putLittleEndian(&bytes[24], frame.dwData, 8);
    putLittleEndian(&bytes[32], frame.payload.size(), 4);
    std::memcpy(&bytes[kFrameHeaderBytes], frame.name.data(), frame.name.size());
    if (!frame.payload.empty()) std::memcpy(&bytes[kFrameHeaderBytes + frame.name.size()], frame.payload.data(), frame.payload.size());
    return bytes;
}

std::optional<MessageFrame> decodeFrame(std::span<const uint8_t> bytes)
{
    // Checking the size first makes every fixed offset up to 35 readable below.
    if (bytes.size() < kFrameHeaderBytes || bytes.size() > kMaxFrameBytes) return std::nullopt;
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 || bytes[4] != kVersion) return std::nullopt;
    const bool keepConnection = (bytes[5] & kKeepConnectionFlag) != 0;
    const uint8_t kind = bytes[5] & static_cast<uint8_t>(~kKeepConnectionFlag);
    uint8_t body = bytes[6];
    // The kind is range-checked before the cast, so the enum only ever holds a named value.
    if (kind < static_cast<uint8_t>(FrameKind::Post) || kind > static_cast<uint8_t>(FrameKind::Answer)) return std::nullopt;
    if (body != kBodyRegistered && body != kBodyCopyData) return std::nullopt;
    size_t nameLength = bytes[7];
    uint64_t payloadLength = getLittleEndian(&bytes[32], 4);
    // The packet must be exactly header, name and payload: with a 5-byte name and no payload only
    // 41 bytes pass, so trailing or missing bytes reject it.
    if (kFrameHeaderBytes + nameLength + payloadLength != bytes.size()) return std::nullopt;

    MessageFrame frame;
    frame.kind = static_cast<FrameKind>(kind);
    frame.keepConnection = keepConnection;
    frame.copyData = body == kBodyCopyData;
    frame.wParam = getLittleEndian(&bytes[8], 8);
    frame.lParam = static_cast<int64_t>(getLittleEndian(&bytes[16], 8));
    frame.dwData = getLittleEndian(&bytes[24], 8);
    auto name = bytes.subspan(kFrameHeaderBytes, nameLength);
    frame.name.assign(name.begin(), name.end());
    // Because the lengths were checked to add up, the rest of the packet after the name is exactly
    // the payload.
    auto payload = bytes.subspan(kFrameHeaderBytes + nameLength);
    frame.payload.assign(payload.begin(), payload.end());
    // Field rules are checked only after parsing, e.g. an Answer that carries a name or a
    // registered message with payload bytes.
    if (!followsRules(frame)) return std::nullopt;
    return frame;
}

std::optional<MessageFrame> frameForMessage(const WindowMessage& message, FrameKind kind, bool keepConnection)
{
    MessageFrame frame;
    frame.kind = kind;
    frame.keepConnection = keepConnection;
    frame.wParam = message.wParam;
    frame.lParam = message.lParam;
    // WM_COPYDATA travels by its payload, every other id by its registered name.
    if (message.message == WM_COPYDATA) {
        frame.copyData = true;
        frame.dwData = message.copyData.dwData;
        frame.payload = message.copyData.bytes;
    } else {
        // An id without a registered name cannot be framed.
        frame.name = registeredMessageName(message.message);
        if (frame.name.empty()) return std::nullopt;
    }
    if (!followsRules(frame)) return std::nullopt;
    return frame;
}

std::optional<WindowMessage> messageInFrame(const MessageFrame& frame)
{
    // An answer carries a result, not a message.
    if (frame.kind == FrameKind::Answer) return std::nullopt;
    WindowMessage message;
    message.wParam = frame.wParam;
    message.lParam = frame.lParam;
    if (frame.copyData) {
        message.message = WM_COPYDATA;
        message.copyData = {frame.dwData, frame.payload};
        return message;
    }
    // An id of 0 means the name is not registered in this process, and the frame yields no
    // message.
    message.message = registeredMessageId(frame.name);
    if (message.message == 0) return std::nullopt;
    return message;
}

}  // namespace norvane

/*
 * Splits buffered client bytes into packets. append adds bytes behind any unfinished packet, and
 * next takes whole packets off the front by advancing start_, so no bytes move until the next
 * append compacts them; once broken, both calls stop working.
 */
#include "models/openrgb/packet_stream.h"

namespace norvane::openrgb {

void PacketStream::append(std::span<const uint8_t> bytes)
{
    if (broken_) return;
    // The consumed bytes go first, so that the buffer holds at most one unfinished packet and
    // what came with it.
    if (start_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

PacketStream::Result PacketStream::next(Packet& packet)
{
    if (broken_) return Result::Broken;
    const size_t available = buffer_.size() - start_;
    if (available < kHeaderSize) return Result::NeedMore;
    const std::optional<PacketHeader> header = decodeHeader(std::span(buffer_).subspan(start_).first<kHeaderSize>());
    // The size is checked before waiting for the payload, so an oversized header breaks the stream
    // at once instead of letting the buffer grow towards it.
    if (!header || header->size > maxPayloadBytes_) {
        broken_ = true;
        buffer_.clear();
        start_ = 0;
        return Result::Broken;
    }
    if (available - kHeaderSize < header->size) return Result::NeedMore;
    const auto payload = buffer_.begin() + static_cast<std::ptrdiff_t>(start_ + kHeaderSize);
    packet.header = *header;
    packet.payload.assign(payload, payload + header->size);
    start_ += kHeaderSize + header->size;
    // With every byte consumed, the buffer is emptied so that the next append has nothing to move.
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return Result::Packet;
}

}  // namespace norvane::openrgb

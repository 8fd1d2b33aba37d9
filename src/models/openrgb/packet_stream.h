#pragma once

#include "models/openrgb/sdk_wire.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace norvane::openrgb {

struct Packet {
    PacketHeader header;
    std::vector<uint8_t> payload;
};

// Cuts a client's byte stream into packets: a packet may arrive in pieces and several may arrive
// together. The stream breaks for good on a header without the magic (the framing is lost) and
// on a payload larger than the limit, so that a client cannot make the server hold more.
class PacketStream {
public:
    enum class Result { NeedMore, Packet, Broken };

    explicit PacketStream(uint32_t maxPayloadBytes) : maxPayloadBytes_(maxPayloadBytes) {}

    void append(std::span<const uint8_t> bytes);
    // The next whole packet into packet; Broken stays Broken.
    Result next(Packet& packet);
    // Bytes of a packet not yet whole are waiting.
    bool partial() const { return !broken_ && start_ < buffer_.size(); }
    bool broken() const { return broken_; }

private:
    uint32_t maxPayloadBytes_;
    std::vector<uint8_t> buffer_;
    // Where the next packet starts in the buffer; the bytes before it are consumed.
    size_t start_ = 0;
    bool broken_ = false;
};

}  // namespace norvane::openrgb

/*
 * Serves one command report against the keyboard memory. answerCommand checks the checksum in
 * bytes 1-2 and the payload length, reads the length from byte 4 and the address from bytes 5-6,
 * then execute dispatches on the command in byte 3. Reads copy from an area into the reply from
 * byte 8 on. Writes copy the request's bytes from byte 8 on into an area. Both go through fits, so
 * an out-of-range transfer changes nothing.
 */
#include "sim/firmware.h"

#include <algorithm>
#include <span>

namespace norvane::sim {
namespace {

// The payload fills bytes 8..63 of a 64-byte report, so it holds at most 56 bytes.
constexpr size_t kMaxPayload = 56;
constexpr size_t kPayloadOffset = 8;

enum Command : uint8_t {
    kBeginConfig = 0x01,
    kEndConfig = 0x02,
    kReadDeviceInfo = 0x03,
    kReadSettingsBlock = 0x05,
    kWriteSettingsBlock = 0x06,
    kReadKeyTable = 0x07,
    kWriteKeyTable = 0x09,
    kReadCustomColours = 0x0A,
    kWriteCustomColours = 0x0B,
    kStreamLightFrame = 0x12,
    kWriteMacroImage = 0x15,
    kWriteMacroImageUnlocked = 0x17,
    kReadStatus = 0x1A,
    kReadLedTable = 0x1B,
    kHostLightingOn = 0x1C,
    kWriteSecondKeyTable = 0x27,
    kQueryReceiverLink = 0xAA,
};

// One packet's view of a request: the bytes it moves and where.
struct Transfer {
    size_t address;
    size_t length;
    const uint8_t* payload;
};

bool fits(std::span<const uint8_t> area, const Transfer& transfer)
{
    // The address is checked first, so the subtraction cannot wrap. An empty span fits only a
    // zero-length transfer at address 0.
    return transfer.address <= area.size() && transfer.length <= area.size() - transfer.address;
}

uint8_t readFrom(std::span<const uint8_t> area, const Transfer& transfer, CommandReport& reply)
{
    if (!fits(area, transfer)) return kStatusFailed;
    std::copy_n(area.begin() + transfer.address, transfer.length, reply.begin() + kPayloadOffset);
    return kStatusOk;
}

uint8_t writeTo(std::span<uint8_t> area, const Transfer& transfer)
{
    if (!fits(area, transfer)) return kStatusFailed;
    std::copy_n(transfer.payload, transfer.length, area.begin() + transfer.address);
    return kStatusOk;
}

// Custom colour groups sit at group × 512; a transfer stays inside one group's table.
std::span<uint8_t> colourGroupAt(KeyboardMemory& memory, Transfer& transfer)
{
    // Example: address 1030 is group 2, offset 6. A group's table holds only 312 bytes, so offsets
    // 312..511 fail in fits. An address of 2048 or more returns an empty span with the address
    // unreduced, so the transfer always fails.
    size_t group = transfer.address / kCustomColourGroupStride;
    if (group >= kCustomColourGroups) return {};
    transfer.address %= kCustomColourGroupStride;
    return memory.customColours[group];
}

uint8_t execute(KeyboardMemory& memory, uint8_t command, Transfer transfer, Link link, CommandReport& reply)
{
    switch (command) {
    case kBeginConfig:
        memory.configuring = true;
        return kStatusOk;
    case kEndConfig:
        memory.configuring = false;
        return kStatusOk;
    case kReadDeviceInfo:
        return readFrom(memory.informationBlock, transfer, reply);
    case kReadSettingsBlock:
        return readFrom(memory.settings, transfer, reply);
    case kWriteSettingsBlock:
        return writeTo(memory.settings, transfer);
    case kReadKeyTable:
        // Reads answer the factory codes, never what the last key-table write stored.
        return readFrom(memory.factoryKeyTable, transfer, reply);
    case kWriteKeyTable:
        return writeTo(memory.keyTable, transfer);
    case kReadCustomColours:
        return readFrom(colourGroupAt(memory, transfer), transfer, reply);
    case kWriteCustomColours:
        return writeTo(colourGroupAt(memory, transfer), transfer);
    case kStreamLightFrame:
        return writeTo(memory.lastFrame, transfer);
    case kWriteMacroImage:
    case kWriteMacroImageUnlocked:
        return writeTo(memory.macros, transfer);
    case kReadStatus: {
        // The record's link byte says which link asked.
        auto status = memory.status;
        // This is a copy, so the stored record keeps whatever link byte it already holds.
        status[3] = link == Link::Receiver ? 1 : 0;
        return readFrom(status, transfer, reply);
    }
    case kReadLedTable:
        return readFrom(memory.ledTable, transfer, reply);
    case kHostLightingOn:
        memory.hostLighting = true;
        return kStatusOk;
    case kWriteSecondKeyTable:
        return writeTo(memory.secondKeyTable, transfer);
    case kQueryReceiverLink:
        // Answers kLinkUp without looking at the link or the transfer.
        reply[kPayloadOffset] = kLinkUp;
        return kStatusOk;
    default:
        return kStatusFailed;
    }
}

}  // namespace

uint16_t checksumOf(const CommandReport& report)
{
    unsigned sum = 0;
    // The sum starts at byte 3, so the checksum bytes 1-2 never count toward themselves.
    for (size_t i = 3; i < report.size(); ++i) sum += report[i];
    return static_cast<uint16_t>(sum);
}

CommandReport echoReply(const CommandReport& request, uint8_t status)
{
    CommandReport reply{};
    // Echoes the checksum, command, length and address, so the host can match the reply to its
    // request.
    std::copy_n(request.begin(), 7, reply.begin());
    reply[7] = status;
    return reply;
}

CommandReport answerCommand(KeyboardMemory& memory, const CommandReport& request, Link link)
{
    CommandReport reply = echoReply(request, kStatusOk);
    // Little-endian: byte 1 is low and byte 2 high. The address in bytes 5-6 is read the same way.
    uint16_t checksum = static_cast<uint16_t>(request[1] | request[2] << 8);
    Transfer transfer{static_cast<size_t>(request[5] | request[6] << 8), request[4], request.data() + kPayloadOffset};
    // Even a failed request gets its header echoed back.
    if (checksum != checksumOf(request) || transfer.length > kMaxPayload) {
        reply[7] = kStatusFailed;
        return reply;
    }
    reply[7] = execute(memory, request[3], transfer, link, reply);
    return reply;
}

}  // namespace norvane::sim

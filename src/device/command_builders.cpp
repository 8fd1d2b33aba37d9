/*
 * Turns each device command into 64-byte packets and sends them over a CommandChannel. Every
 * public builder ends in sendPacket, either with one packet (sendSingle, ReadStatus,
 * QueryReceiverLink) or through transferChunked, which walks the data in chunk-sized pieces at
 * consecutive 16-bit addresses. sendPacket picks the builder lock from the Route, runs the
 * transaction (the quiet one for streamed frames) and turns the reply's status byte into the
 * result with judgeReply. Reads copy each reply's payload into the caller's buffer at the chunk's
 * offset; writes take each packet's payload from the source at the same offset.
 */
#include "device/command_builders.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "device/command_packet.h"
#include "device/command_results.h"
#include "platform/debug_log.h"

namespace norvane {
namespace {

using Reply = std::array<uint8_t, kCommandPacketSize>;

// Used by WriteMacroImageUnlocked whatever the link mode, so that builder sends 56-byte chunks
// through the receiver too.
constexpr uint8_t kFixedMacroChunkSize = 56;
constexpr auto kEndConfigPause = std::chrono::milliseconds(10);
// Payload byte 0 of a link query reply when the receiver reaches the keyboard.
constexpr uint8_t kReceiverLinkUp = 0xFF;
// Packets carry a 16-bit address.
constexpr uint32_t kAddressSpaceSize = 0x10000;

// How a command's packets travel: which builder lock they take, and for light frames the quiet
// transaction that gives way to any other traffic.
enum class Route { CommandLock, LightingLock, Unlocked, Streamed };

// The status byte is only looked at after a successful transaction; reply byte 7 then maps 0xFF to
// -102 and 0xFE to -103, and any other value to success.
int judgeReply(int result, const Reply& reply)
{
    if (result != kCommandOk) return result;
    if (reply[kPacketStatusOffset] == kStatusFailed) return kCommandDeviceFailed;
    if (reply[kPacketStatusOffset] == kStatusRejected) return kCommandDeviceRejected;
    return kCommandOk;
}

// Streamed frames and custom colour writes share the lighting lock. Unlocked gives null, and
// sendPacket then takes no builder lock, though the transaction still takes the transfer lock.
std::recursive_mutex* builderLock(CommandChannel& channel, Route route)
{
    switch (route) {
    case Route::CommandLock:
        return &channel.commandLock();
    case Route::LightingLock:
    case Route::Streamed:
        return &channel.lightingLock();
    case Route::Unlocked:
        break;
    }
    return nullptr;
}

int sendPacket(CommandChannel& channel, Route route, const CommandPacket& packet, Reply& reply)
{
    std::unique_lock<std::recursive_mutex> lock;
    // An empty unique_lock owns nothing, so nothing is released for Unlocked; the lock is held for
    // one packet, not across a whole chunked transfer.
    if (std::recursive_mutex* mutex = builderLock(channel, route)) lock = std::unique_lock(*mutex);
    const uint8_t* request = packet.bytes.data();
    // Streamed packets use the quiet transaction: no packet logging, and a 500 ms reply limit
    // through the receiver.
    const int result = route == Route::Streamed
                           ? channel.transactQuiet(request, packet.bytes.size(), reply.data(), reply.size(), nullptr)
                           : channel.transact(request, packet.bytes.size(), reply.data(), reply.size(), nullptr);
    return judgeReply(result, reply);
}

int sendSingle(CommandChannel& channel, CommandCode command)
{
    // A zero-length packet at address 0 with no payload; only its status is judged.
    Reply reply{};
    return sendPacket(channel, Route::CommandLock, CommandPacket(command, 0, 0, nullptr), reply);
}

// total bytes from source (writes) or into destination (reads), chunk bytes per packet at
// baseAddress + offset. A transfer that would run past the 16-bit addresses is refused whole: its
// packets would wrap round to the start and read or overwrite other data.
int transferChunked(CommandChannel& channel, CommandCode command, Route route, uint32_t baseAddress,
                    const uint8_t* source, uint8_t* destination, size_t total, size_t chunk)
{
    // baseAddress is checked first so that the subtraction cannot wrap. Example: base 0xFF00 with
    // total 0x200 gives 0x200 > 0x10000 - 0xFF00 = 0x100, so nothing is sent.
    if (baseAddress > kAddressSpaceSize || total > kAddressSpaceSize - baseAddress) {
        debugLogf("command %02x: %zu bytes at address %u run past the address space, not sent",
                  static_cast<unsigned>(command), total, baseAddress);
        return kCommandWriteFailed;
    }
    // With total 0 the loop does not run and the result is success. Example: total 130 with chunk
    // 56 gives packets of 56, 56 and 18 bytes at offsets 0, 56 and 112.
    for (size_t offset = 0; offset < total; offset += chunk) {
        // chunk comes from a uint8_t value in every caller here, so the cast keeps the length.
        const auto length = static_cast<uint8_t>(std::min(chunk, total - offset));
        // While another transaction runs, this chunk is skipped rather than waited for, and the
        // loop goes on with the next offset; a skipped chunk never makes the result fail.
        if (route == Route::Streamed && channel.busy()) {
            debugLog("放弃灯光数据");
            continue;
        }
        // offset < total <= 0x10000 - baseAddress, so the sum stays below 0x10000 and the 16-bit
        // cast does not wrap.
        const auto address = static_cast<uint16_t>(baseAddress + offset);
        Reply reply{};
        // Reads pass a null source, so their requests carry only the length and the address of the
        // data wanted.
        const CommandPacket packet(command, length, address, source != nullptr ? source + offset : nullptr);
        const int result = sendPacket(channel, route, packet, reply);
        if (result != kCommandOk) return result;
        // A read copies length bytes of payload, from reply byte 8 on, into the caller's buffer at
        // the offset it asked for.
        if (destination != nullptr) std::memcpy(destination + offset, reply.data() + kPacketPayloadOffset, length);
    }
    return kCommandOk;
}

int readChunked(CommandChannel& channel, CommandCode command, uint32_t baseAddress, uint8_t* out, size_t total)
{
    // Reads always take the command lock and the channel's current chunk size: 24 through the
    // receiver, 56 direct.
    return transferChunked(channel, command, Route::CommandLock, baseAddress, nullptr, out, total, channel.chunkSize());
}

int writeChunked(CommandChannel& channel, CommandCode command, Route route, uint32_t baseAddress,
                 std::span<const uint8_t> data, size_t chunk)
{
    return transferChunked(channel, command, route, baseAddress, data.data(), nullptr, data.size(), chunk);
}

int writeKeyTableOf(CommandChannel& channel, CommandCode command, const KeyTable& table, int profile)
{
    if (profile != 0) return kCommandWrongProfile;
    // Only the first tableSize bytes of the 512-byte table are sent. setTableSize refuses values
    // above 512, which keeps first() within the array.
    return writeChunked(channel, command, Route::CommandLock, 0, std::span(table.bytes).first(channel.tableSize()),
                        channel.chunkSize());
}

}  // namespace

int BeginConfig(CommandChannel& channel)
{
    return sendSingle(channel, CommandCode::BeginConfig);
}

int EndConfig(CommandChannel& channel, int)
{
    std::this_thread::sleep_for(kEndConfigPause);
    return sendSingle(channel, CommandCode::EndConfig);
}

int ReadDeviceInfo(CommandChannel& channel, DeviceInfoBlock& info)
{
    return readChunked(channel, CommandCode::ReadDeviceInfo, 0, info.bytes.data(), info.bytes.size());
}

int ReadSettingsBlock(CommandChannel& channel, std::span<uint8_t> out, uint16_t address)
{
    return readChunked(channel, CommandCode::ReadSettingsBlock, address, out.data(), out.size());
}

int WriteSettingsBlock(CommandChannel& channel, std::span<const uint8_t> data, uint16_t address)
{
    return writeChunked(channel, CommandCode::WriteSettingsBlock, Route::CommandLock, address, data,
                        channel.chunkSize());
}

int ReadKeyTable(CommandChannel& channel, KeyTable& table)
{
    return readChunked(channel, CommandCode::ReadKeyTable, 0, table.bytes.data(), channel.tableSize());
}

int WriteKeyTable(CommandChannel& channel, const KeyTable& table, int profile)
{
    return writeKeyTableOf(channel, CommandCode::WriteKeyTable, table, profile);
}

int WriteSecondKeyTable(CommandChannel& channel, const KeyTable& table, int profile)
{
    return writeKeyTableOf(channel, CommandCode::WriteSecondKeyTable, table, profile);
}

int ReadLedTable(CommandChannel& channel, LedTable& table)
{
    // Example: a table size of 300 (100 keys × 3) reads 100 LED bytes; the rest of the LedTable
    // keeps what it held before.
    return readChunked(channel, CommandCode::ReadLedTable, 0, table.bytes.data(), channel.tableSize() / 3);
}

int ReadCustomColours(CommandChannel& channel, std::span<uint8_t> out, uint8_t group, uint16_t groupStride)
{
    // The product is taken in 32 bits: group 3 at stride 512 starts at 1536. Groups 128 to 255
    // reach 0x10000 or beyond and are refused by transferChunked instead of wrapping.
    const uint32_t base = uint32_t{group} * groupStride;
    return readChunked(channel, CommandCode::ReadCustomColours, base, out.data(), out.size());
}

int WriteCustomColours(CommandChannel& channel, std::span<const uint8_t> data, uint8_t group, uint16_t groupStride)
{
    const uint32_t base = uint32_t{group} * groupStride;
    // Colour writes take the lighting lock rather than the command lock, so each packet excludes
    // streamed frame packets while it is sent.
    return writeChunked(channel, CommandCode::WriteCustomColours, Route::LightingLock, base, data, channel.chunkSize());
}

int StreamLightFrame(CommandChannel& channel, std::span<const uint8_t> frame)
{
    return writeChunked(channel, CommandCode::StreamLightFrame, Route::Streamed, 0, frame, channel.chunkSize());
}

int WriteMacroImage(CommandChannel& channel, std::span<const uint8_t> image)
{
    return writeChunked(channel, CommandCode::WriteMacroImage, Route::CommandLock, 0, image, channel.chunkSize());
}

int WriteMacroImageUnlocked(CommandChannel& channel, std::span<const uint8_t> image)
{
    return writeChunked(channel, CommandCode::WriteMacroImageUnlocked, Route::Unlocked, 0, image, kFixedMacroChunkSize);
}

int ReadStatus(CommandChannel& channel, std::span<uint8_t> out, uint16_t address)
{
    // Example: a 100-byte buffer asks for 56 bytes and only its first 56 are filled; a shorter
    // buffer asks for exactly its size.
    const auto length = static_cast<uint8_t>(std::min(out.size(), kCommandPayloadSize));
    Reply reply{};
    const CommandPacket packet(CommandCode::ReadStatus, length, address, nullptr);
    const int result = sendPacket(channel, Route::CommandLock, packet, reply);
    // On any failure out is left untouched.
    if (result == kCommandOk) std::memcpy(out.data(), reply.data() + kPacketPayloadOffset, length);
    return result;
}

int HostLightingOn(CommandChannel& channel)
{
    return sendSingle(channel, CommandCode::HostLightingOn);
}

bool QueryReceiverLink(CommandChannel& channel)
{
    if (!channel.usesReceiver()) return true;
    Reply reply{};
    const CommandPacket packet(CommandCode::QueryReceiverLink, 0, 0, nullptr);
    const int result = sendPacket(channel, Route::CommandLock, packet, reply);
    // exchange zeroes reply bytes that were not received, so a short reply reads as not linked.
    return result == kCommandOk && reply[kPacketPayloadOffset] == kReceiverLinkUp;
}

}  // namespace norvane

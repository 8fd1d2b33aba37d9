/*
 * Runs the request and reply exchange behind transact and transactQuiet. The request is copied
 * into a zero-padded 64-byte frame and written to the interface of the current link; replies are
 * then read until one echoes the request's command byte, at most twice. Through BusyScope, each
 * exchange counts as busy for its whole length, and busy() and streamed light frames read that
 * count. setLinkMode and setTableSize only store atomics, which builders read again for each
 * packet.
 */
#include "device/command_channel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "device/command_packet.h"
#include "device/command_results.h"
#include "platform/debug_log.h"

namespace norvane {
namespace {

constexpr uint32_t kDirectTimeoutMs = 1000;
constexpr uint32_t kReceiverTimeoutMs = 5000;
constexpr uint32_t kReceiverQuietTimeoutMs = 500;

// 32 bytes as eight groups of four: three blanks after each of the first three groups, two after
// the others ("%02x %02x %02x %02x   ..." with 32 conversions).
void logHexLine(const uint8_t* bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    // The line needs 105 characters (64 digits, 31 single blanks, 7 second blanks, 3 third
    // blanks); the array holds 106.
    std::array<char, 32 * 3 + 3 * 2 + 4> line;
    size_t used = 0;
    for (size_t i = 0; i < 32; ++i) {
        line[used++] = kDigits[bytes[i] >> 4];
        line[used++] = kDigits[bytes[i] & 0x0F];
        // The last byte ends the line without a trailing blank.
        if (i == 31) break;
        line[used++] = ' ';
        if (i % 4 == 3) {
            line[used++] = ' ';
            if (i < 12) line[used++] = ' ';
        }
    }
    debugLog(std::string_view(line.data(), used));
}

void logPacket(std::string_view title, const uint8_t* packet)
{
    // A 64-byte frame is logged as a title and two lines of 32 bytes.
    debugLog(title);
    logHexLine(packet);
    logHexLine(packet + 32);
}

// Increments on construction and decrements on destruction, so the count drops on every return
// path of exchange, the early ones included.
class BusyScope {
public:
    explicit BusyScope(std::atomic<int>& count) : count_(count) { count_.fetch_add(1); }
    ~BusyScope() { count_.fetch_sub(1); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::atomic<int>& count_;
};

}  // namespace

CommandChannel::CommandChannel(HidBackend& backend) : commandInterface_(backend), receiverInterface_(backend) {}

int CommandChannel::transact(const uint8_t* request, size_t requestLength, uint8_t* reply, size_t replyLength,
                             uint32_t* transferred)
{
    return exchange(request, requestLength, reply, replyLength, transferred, false);
}

int CommandChannel::transactQuiet(const uint8_t* request, size_t requestLength, uint8_t* reply,
                                  size_t replyLength, uint32_t* transferred)
{
    return exchange(request, requestLength, reply, replyLength, transferred, true);
}

void CommandChannel::setLinkMode(int mode)
{
    // Only mode 2 selects the receiver; the flag and the chunk size are stored separately.
    const bool receiver = mode == 2;
    useReceiver_.store(receiver);
    chunkSize_.store(receiver ? kReceiverChunkSize : kDirectChunkSize);
}

int CommandChannel::setTableSize(uint32_t n)
{
    if (n > kMaxTableSize) return 0;
    tableSize_.store(static_cast<uint16_t>(n));
    return 1;
}

int CommandChannel::exchange(const uint8_t* request, size_t requestLength, uint8_t* reply, size_t replyLength,
                             uint32_t* transferred, bool quiet)
{
    // Constructed before the opened check, so even a call on a closed channel counts as busy while
    // it runs.
    BusyScope busy(busyCount_);
    if (transferred != nullptr) *transferred = 0;
    if (!opened()) return kCommandNoReply;

    std::array<uint8_t, kCommandPacketSize> packet{};
    // Longer requests are cut to 64 bytes; shorter ones keep the zeros of the value-initialised
    // frame.
    if (requestLength > 0) std::memcpy(packet.data(), request, std::min(requestLength, packet.size()));

    const bool logging = !quiet && debugLogEnabled();
    if (logging) logPacket("命令", packet.data());

    // The link is taken once so that the reply is read from the interface the request went to.
    const bool receiver = usesReceiver();
    HidDevice& device = receiver ? receiverInterface_ : commandInterface_;
    // Direct: 1000 ms. Through the receiver: 500 ms for quiet calls, 5000 ms otherwise.
    const uint32_t timeoutMs = !receiver ? kDirectTimeoutMs : quiet ? kReceiverQuietTimeoutMs : kReceiverTimeoutMs;

    int written;
    {
        // The transfer lock is taken separately for the write and for the read.
        std::lock_guard lock(transferLock_);
        written = device.writeReport(packet.data(), kCommandPacketSize, nullptr, timeoutMs);
    }
    // A failed or zero-byte write returns at once, and no read is tried.
    if (written <= 0) return kCommandWriteFailed;

    int result = kCommandNoReply;
    {
        std::lock_guard lock(transferLock_);
        // A reply whose byte 3 differs from the request's command is read past once. Example:
        // request 0x07, first echo 0x05, second echo 0x07 keeps the second reply. If both differ,
        // the second reply and its result are returned.
        for (int attempt = 0; attempt < 2; ++attempt) {
            uint32_t count = 0;
            result = device.readReport(reply, static_cast<uint32_t>(replyLength), &count, timeoutMs);
            if (transferred != nullptr) *transferred = count;
            // Bytes the device did not send must not pass for this reply (an earlier reply's or
            // a failed read's leftovers).
            if (count < replyLength) std::memset(reply + count, 0, replyLength - count);
            // A reply too short to hold byte 3 cannot be checked, so the first read is kept.
            if (replyLength <= kPacketCommandOffset) break;
            const uint8_t echo = reply[kPacketCommandOffset];
            if (echo == packet[kPacketCommandOffset]) break;
            // Only on the receiver link does 0xAA mean unreachable. A link query's own reply
            // echoes 0xAA too, so it matches the check above first.
            if (receiver && echo == kReceiverUnreachableEcho) {
                result = kCommandReceiverUnreachable;
                break;
            }
        }
    }

    if (logging) {
        // Copied into a zeroed 64-byte frame so that the 64 bytes logged stay within bounds even
        // for a shorter reply buffer.
        std::array<uint8_t, kCommandPacketSize> shown{};
        std::memcpy(shown.data(), reply, std::min(replyLength, shown.size()));
        logPacket("返回", shown.data());
    }
    return result;
}

}  // namespace norvane

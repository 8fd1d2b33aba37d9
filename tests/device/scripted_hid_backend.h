#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/command_channel.h"
#include "device/hid_backend.h"

namespace norvane::testing {

using Packet = std::array<uint8_t, 64>;

// What the scripted keyboard does with one written packet instead of answering it normally.
struct PacketFault {
    enum class Kind {
        None,
        Silent,             // no reply at all
        StaleFirst,         // value (at least 1) replies of another command (0x1A, payload 0xEE) first
        Status,             // reply byte 7 = value
        UnreachableFirst,   // a reply with 0xAA in byte 3 (receiver: keyboard away) first
        ShortReply,         // only the first value bytes of the reply
        VanishOnWrite,      // unplugged: this write and every later transfer fail
        VanishBeforeReply,  // unplugged after taking this write: every later transfer fails
    };
    Kind kind = Kind::None;
    uint8_t value = 0;
};

// A HidBackend whose every connection reaches one scripted keyboard. It records every packet it
// takes and answers each with the echo of bytes 0..6 (status 0) and, as payload, 56 bytes of the
// command's read data from the packet's address. Faults can be injected per packet, counted from 0
// over all write attempts. Readiness is signalled through eventfds so that HidDevice's poll works.
class ScriptedHidBackend : public HidBackend {
public:
    static constexpr const char* kDirectPath = "/dev/scripted0#vid_320f&pid_5055&mi_01&col04";
    static constexpr const char* kReceiverPath = "/dev/scripted1#vid_320f&pid_50ec&mi_01&col04";

    std::unique_ptr<HidEnumeration> beginEnumeration() override { return nullptr; }
    std::unique_ptr<HidConnection> open(const std::string& path, HidAccess access, HidOpenError& error) override;
    bool probe(const std::string& path) override;

    void inject(size_t packetIndex, PacketFault fault);
    // Runs action inside the next write, while its transaction is under way.
    void duringNextWrite(std::function<void()> action);
    // Bytes the read commands of this code return, from address 0.
    void setReadData(uint8_t command, std::vector<uint8_t> data);

    std::vector<Packet> written() const;
    // The path of the interface each recorded packet went to.
    std::vector<std::string> writtenPaths() const;

    // Opens the channel's interface for the link as the main window does: mode 1 direct, 2 receiver.
    static bool openChannel(CommandChannel& channel, int mode);

private:
    class Connection;
    friend class Connection;

    // Takes one write; false when it fails. Queues the replies on the connection.
    bool take(Connection& connection, const uint8_t* data, size_t length);
    Packet answerFor(const Packet& request) const;

    mutable std::mutex mutex_;
    std::map<size_t, PacketFault> faults_;
    std::function<void()> duringWrite_;
    std::map<uint8_t, std::vector<uint8_t>> readData_;
    std::vector<Packet> written_;
    std::vector<std::string> writtenPaths_;
    size_t attempts_ = 0;
    bool vanished_ = false;
};

}  // namespace norvane::testing

#pragma once

#include "device/hid_backend.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norvane::fuzz {

using CommandReport = std::array<uint8_t, 64>;

// A HID backend with one keyboard interface whose every read returns what a reply source gives
// for the last report written to it: the fuzzer's bytes, or the simulated firmware's answer when
// the seed corpus is written. Both descriptors are the keyboard's. Nothing ever waits: when the
// source has nothing more, the read fails as an unplugged keyboard's would.
class ReplyHidBackend : public HidBackend {
public:
    // The keyboard's command collection on the wired link and through the receiver.
    static constexpr const char* kWiredPath = "/dev/fuzz0#vid_320f&pid_5055&mi_01&col04";
    static constexpr const char* kReceiverPath = "/dev/fuzz1#vid_320f&pid_50ec&mi_01&col04";

    using ReplySource = std::function<std::optional<std::vector<uint8_t>>(const CommandReport& lastRequest)>;

    explicit ReplyHidBackend(ReplySource source) : source_(std::move(source)) {}

    std::unique_ptr<HidEnumeration> beginEnumeration() override { return nullptr; }
    std::unique_ptr<HidConnection> open(const std::string& path, HidAccess access, HidOpenError& error) override;
    bool probe(const std::string&) override { return true; }

private:
    ReplySource source_;
};

}  // namespace norvane::fuzz

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::commands {

// How norvane-ctl has the running program run a command, so that the two never use the keyboard
// at once. The tool opens an endpoint of its own (class kCtlReplyClassName, title ctlReplyTitle of
// its process id) and sends the main window's endpoint a WM_COPYDATA message with dwData
// kCtlRequestData whose payload is the request below. The program runs the command on its
// user-interface thread, sends what it prints to the tool's endpoint as WM_COPYDATA messages
// (dwData kCtlOutputData for standard output, kCtlErrorData for standard error, in pieces of at
// most kCtlReplyPieceBytes, in order), and answers the request with kCtlAnswerBase + the exit
// status. A program that does not take requests answers 0.
//
// Request payload: UTF-8 strings, each ended by a NUL byte: kCtlRequestVersion, the reply title,
// then the command's arguments (at most kMaxArguments, each at most kMaxArgumentBytes).
inline constexpr uint64_t kCtlRequestData = 0x4E43544C;  // "NCTL"
inline constexpr uint64_t kCtlOutputData = 1;
inline constexpr uint64_t kCtlErrorData = 2;
inline constexpr int64_t kCtlAnswerBase = 0x4E430000;
inline constexpr size_t kCtlReplyPieceBytes = 32 * 1024;
inline constexpr std::string_view kCtlRequestVersion = "norvane-ctl 1";
inline constexpr std::string_view kCtlReplyClassName = "NorvaneCtlReply";

struct CtlRequest {
    std::string replyTitle;
    std::vector<std::string> arguments;

    friend bool operator==(const CtlRequest&, const CtlRequest&) = default;
};

// The title of the reply endpoint of the process: "norvane-ctl-" and its id.
std::string ctlReplyTitle(long processId);

// The payload; empty when the request breaks a rule of the decoder.
std::vector<uint8_t> encodeCtlRequest(const CtlRequest& request);

// The request a payload carries; none unless it is exactly one well-formed request: the version,
// a reply title of the form ctlReplyTitle makes, and arguments within the limits, none holding a NUL.
std::optional<CtlRequest> decodeCtlRequest(std::span<const uint8_t> payload);

}  // namespace norvane::commands

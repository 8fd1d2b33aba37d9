/*
 * Turns a request to the running program into a byte payload and back. The payload holds the
 * version, the reply title and each argument, each ended by a zero byte. A reply title is the
 * prefix followed by 1 to 10 decimal digits. Arguments are bound by the command-line limits and
 * may hold no zero byte. The encoder returns an empty payload and the decoder returns nullopt when
 * any check fails.
 */
#include "models/keyboard_commands/ctl_request.h"

#include "models/keyboard_commands/command_line.h"

namespace norvane::commands {
namespace {

constexpr std::string_view kReplyTitlePrefix = "norvane-ctl-";
constexpr size_t kMaxProcessIdDigits = 10;

bool isReplyTitle(std::string_view title)
{
    if (!title.starts_with(kReplyTitlePrefix)) return false;
    const std::string_view digits = title.substr(kReplyTitlePrefix.size());
    if (digits.empty() || digits.size() > kMaxProcessIdDigits) return false;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool argumentsWithinLimits(const std::vector<std::string>& arguments)
{
    if (arguments.size() > kMaxArguments) return false;
    for (const std::string& argument : arguments) {
        // A zero byte inside an argument would split it in two on decoding.
        if (argument.size() > kMaxArgumentBytes || argument.find('\0') != std::string::npos) return false;
    }
    return true;
}

}  // namespace

std::string ctlReplyTitle(long processId)
{
    // A negative id yields a '-' after the prefix, which isReplyTitle rejects, so a request with
    // that title encodes to an empty payload.
    return std::string(kReplyTitlePrefix) + std::to_string(processId);
}

std::vector<uint8_t> encodeCtlRequest(const CtlRequest& request)
{
    // An empty result means refusal; a valid payload is never empty, since the version and the
    // title each end in a zero byte.
    if (!isReplyTitle(request.replyTitle) || !argumentsWithinLimits(request.arguments)) return {};
    std::vector<uint8_t> payload;
    const auto append = [&payload](std::string_view text) {
        payload.insert(payload.end(), text.begin(), text.end());
        payload.push_back(0);
    };
    append(kCtlRequestVersion);
    append(request.replyTitle);
    for (const std::string& argument : request.arguments) append(argument);
    return payload;
}

std::optional<CtlRequest> decodeCtlRequest(std::span<const uint8_t> payload)
{
    // A final zero byte is required, so no unterminated tail can be left unread.
    if (payload.empty() || payload.back() != 0) return std::nullopt;
    std::vector<std::string> strings;
    size_t start = 0;
    for (size_t index = 0; index < payload.size(); ++index) {
        if (payload[index] != 0) continue;
        // Version and title, then the arguments: anything beyond is no request.
        if (strings.size() == kMaxArguments + 2) return std::nullopt;
        // Each zero byte closes the string since start; two adjacent zeros yield an empty
        // argument. With 64 arguments allowed, 66 strings fit and a 67th zero byte rejects the
        // payload.
        strings.emplace_back(reinterpret_cast<const char*>(payload.data() + start), index - start);
        start = index + 1;
    }
    if (strings.size() < 2 || strings[0] != kCtlRequestVersion || !isReplyTitle(strings[1])) return std::nullopt;
    CtlRequest request{strings[1], std::vector<std::string>(strings.begin() + 2, strings.end())};
    // Here the byte length of each argument is checked; the count was bounded while splitting.
    if (!argumentsWithinLimits(request.arguments)) return std::nullopt;
    return request;
}

}  // namespace norvane::commands
